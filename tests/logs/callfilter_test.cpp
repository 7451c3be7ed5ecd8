// The call list's filter, the view it makes over the collection, where the focus goes when
// the rows change, and the look at the logs that tells whether they changed.

#include "logs/callfilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "logs/callview.h"
#include "logs/logwatch.h"
#include "platform/changewatch.h"
#include "support/scripted_watcher.h"
#include "support/temp_dir.h"

namespace {

using logs::CallFilter;
using logs::CallFilterForm;
using logs::TLogEntry;

// One row of test data in plain text; collectionOf turns it into a log entry. The texts point at
// string literals, so a Call can be copied freely into the lists of a case.
struct Call {
    uint8_t kind;
    uint8_t node;
    const char* date;
    const char* time;
    const char* name;
};

// In the collection's order; the last is undated and sorts behind every dated call.
const std::vector<Call> kCalls = {
    {logs::lkMailIn, 1, "17 Jun 97", "10:00:00", "Hans Mustermann"},
    {logs::lkMailOut, 2, "18 Jun 97", "11:00:00", "Ulrike R\x82my"},
    {logs::lkBBSCall, 3, "19 Jun 97", "12:00:00", "Klaus Koch"},
    {logs::lkUnknown, 10, "20 Jun 97", "13:00:00", "[Unknown]"},
    {logs::lkBBSCall, 1, "?? Xxx ??", "14:00:00", "Hans Meier"},
};

// Builds a fresh collection from the rows. The collection sorts what it takes in, so row numbers
// in the tests match positions in kCalls only because kCalls is written in sorted order.
logs::TLogEntryCollection collectionOf(const std::vector<Call>& calls) {
    logs::TLogEntryCollection entries;
    for (const Call& c : calls) {
        // Gives node 1 the file index 1, node 2 the index 3 and node 10 the index 19. BBS calls
        // get the same odd index here, as these tests do not look at it.
        auto e = std::make_unique<TLogEntry>(static_cast<uint8_t>(2 * c.node - 1), c.node);
        e->Kind = c.kind;
        e->Date = c.date;
        e->Time = c.time;
        e->Name = c.name;
        entries.insert(std::move(e));
    }
    return entries;
}

// Reads a form the test expects to be readable. If it is refused, the reason is reported and a
// default filter comes back, so the test goes on instead of reading an empty optional.
CallFilter filterOf(const CallFilterForm& form) {
    std::string error;
    const std::optional<CallFilter> filter = CallFilter::of(form, error);
    EXPECT_TRUE(filter.has_value()) << error;
    return filter.value_or(CallFilter());
}

// A filter's kinds are a set with one bit for each kind, so several kinds are joined with OR.
constexpr uint8_t kInAndBbs = logs::kindBit(logs::lkMailIn) | logs::kindBit(logs::lkBBSCall);

// Each passing list holds positions in the collection, in ascending order, as filterCalls returns
// them.
TEST(CallFilter, LetsPassTheCallsOfItsTextLinesKindsAndDays) {
    struct Case {
        const char* what;
        CallFilterForm form;
        std::vector<uint32_t> passing;
    };
    const std::vector<Case> cases = {
        {"nothing asked: every call", {}, {0, 1, 2, 3, 4}},
        {"text in any case", {.text = "hANS"}, {0, 4}},
        {"text across the columns of the row",
         {.text = "out\xB3"
                  "2\xB3"},
         {1}},
        {"an accented capital finds its small letter", {.text = "R\x90MY"}, {1}},
        {"text of the date", {.text = "19 jun"}, {2}},
        {"one line", {.lines = "1"}, {0, 4}},
        {"a range and a line, commas or blanks", {.lines = "2-3, 10"}, {1, 2, 3}},
        {"kinds", {.kinds = kInAndBbs}, {0, 2, 4}},
        {"the unknown kind", {.kinds = logs::kindBit(logs::lkUnknown)}, {3}},
        {"no kind: no call", {.kinds = 0}, {}},
        {"from a day on: the undated call sorts last", {.from = "18 Jun 97"}, {1, 2, 3, 4}},
        {"up to a day, written with numbers", {.to = "18-6-1997"}, {0, 1}},
        {"from one day to another in any case", {.from = "18 jun 97", .to = "19 JUN 97"}, {1, 2}},
        {"everything together", {.text = "hans", .lines = "1", .kinds = kInAndBbs}, {0, 4}},
    };
    const logs::TLogEntryCollection entries = collectionOf(kCalls);
    for (const Case& c : cases) {
        const CallFilter filter = filterOf(c.form);
        EXPECT_EQ(logs::filterCalls(entries, filter), c.passing) << c.what;
        // This works because each case that asks for something also drops at least one of the five
        // calls. A new case that asks for something and still passes all five would need its own
        // expectation here.
        EXPECT_EQ(filter.active(), c.passing.size() != kCalls.size()) << c.what;
    }
}

// A form is refused as a whole: no filter comes back, and the message names the field and quotes
// the part that could not be read.
TEST(CallFilter, SaysWhatPartOfTheFormItCannotRead) {
    struct Case {
        CallFilterForm form;
        const char* error;
    };
    // Only the bad part is quoted: of "1 11" the 1 is fine and the message shows "11". A range
    // that runs backwards is quoted whole. In the last case both days can be read and only their
    // order is wrong, so no text is quoted.
    const std::vector<Case> cases = {
        {{.lines = "0"}, "Lines: \"0\" is no line from 1 to 10"},
        {{.lines = "1 11"}, "Lines: \"11\" is no line from 1 to 10"},
        {{.lines = "3-1"}, "Lines: \"3-1\" is no line from 1 to 10"},
        {{.lines = "two"}, "Lines: \"two\" is no line from 1 to 10"},
        {{.from = "32 Jun 97"}, "From: \"32 Jun 97\" is no day like 17 Jun 97"},
        {{.from = "17 Foo 97"}, "From: \"17 Foo 97\" is no day like 17 Jun 97"},
        {{.to = "17 Jun"}, "To: \"17 Jun\" is no day like 17 Jun 97"},
        {{.to = "17 Jun 197"}, "To: \"17 Jun 197\" is no day like 17 Jun 97"},
        {{.from = "19 Jun 97", .to = "18 Jun 97"}, "The day From lies after the day To"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(CallFilter::of(c.form, error).has_value()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CallFilter, DaysReadInTheFormsASysopTypesThem) {
    // Takes the expected day from a log entry rather than from a number written here, so a typed
    // day is held against the very value a call with that date gives.
    const auto dayOf = [](const char* date) {
        TLogEntry e(1, 1);
        e.Date = date;
        // The date was set directly on an entry that goes into no collection, so its key is
        // brought up to date before the day is asked for.
        e.updateSortKey();
        return logs::callDayOf(e);
    };
    EXPECT_EQ(logs::parseCallDay("7 jun 97"), dayOf("07 Jun 97"));
    EXPECT_EQ(logs::parseCallDay(" 17.06.1997 "), dayOf("17 Jun 97"));
    EXPECT_EQ(logs::parseCallDay("17/Mai/97"), dayOf("17 May 97"));
    EXPECT_EQ(logs::parseCallDay("1 Jan 2000"), dayOf("01 Jan 00"));
    // A log's German month counts as its English one.
    EXPECT_EQ(dayOf("17 DEZ 97"), dayOf("17 Dec 97"));
    // Empty text and a month 13 both give no value rather than some nearby day.
    EXPECT_FALSE(logs::parseCallDay("").has_value());
    EXPECT_FALSE(logs::parseCallDay("17 13 97").has_value());
}

TEST(CallView, IsAnIndexOverTheCollectionOrTheWholeOfIt) {
    // Declared before the view, which only points into it, so the collection is still there for as
    // long as the view is.
    const logs::TLogEntryCollection entries = collectionOf(kCalls);
    logs::CallView view;
    // Without a filter the view stands for the whole collection, and rows and entries have the
    // same numbers.
    view.show(&entries, nullptr);
    EXPECT_FALSE(view.filtered());
    EXPECT_EQ(view.size(), 5u);
    const CallFilter none;
    view.show(&entries, &none);  // a filter that lets every call pass needs no index
    EXPECT_FALSE(view.filtered());

    const CallFilter hans = filterOf({.text = "hans"});
    view.show(&entries, &hans);
    EXPECT_TRUE(view.filtered());
    // The rows are read by number below, so a wrong size must end the test here.
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view.total(), 5u);
    EXPECT_EQ(&view.at(1), &entries.at(4));  // the entry itself, no copy
    EXPECT_EQ(view.entryIndex(1), 4u);
    // The rows shown are entries 0 and 4. Entry 2 is not among them, and the first row not before
    // its key is row 1; the key of entry 4 finds its own row, also 1.
    EXPECT_EQ(view.rowAtOrAfter(entries.at(2).sortKey()), 1u);
    EXPECT_EQ(view.rowAtOrAfter(entries.at(4).sortKey()), 1u);
    EXPECT_EQ(logs::rowOfEntry(view, 0), 0);
    EXPECT_EQ(logs::rowOfEntry(view, 1), 1);  // not shown: the next one that is
    EXPECT_EQ(logs::rowOfEntry(view, 9), 1);  // beyond the end: the last
}

// The rows change under the focus: calls arrive while following, or the filter changes.
TEST(FocusMark, StaysOnItsCallOrFollowsTheNewestFromTheLastRow) {
    // The focused row counts in the list before the change, the expected row in the list after it.
    struct Case {
        const char* what;
        std::vector<Call> before, after;
        int focused;
        bool follow;
        int expected;
    };
    // The four are in ascending order of date, so a list written in letter order is already in the
    // collection's order.
    const Call a = kCalls[0], b = kCalls[1], c = kCalls[2], d = kCalls[3];
    // With b and c shown and the focus on row 0, the mark is on b; once a and d have come, b is
    // row 1. When c is focused and only a remains, nothing lies at or behind c and the last row,
    // 0, is taken. An empty list gives 0 too, not a negative row.
    const std::vector<Case> cases = {
        {"a call before the focused one", {a, c}, {a, b, c}, 1, false, 2},
        {"following, the focus on the last row goes to the newest", {a, b}, {a, b, c}, 1, true, 2},
        {"following, elsewhere it stays on its call", {b, c}, {a, b, c, d}, 0, true, 1},
        {"not following, the last row keeps its call", {a, b}, {a, b, c}, 1, false, 1},
        {"its call gone: the next one", {a, b, c}, {a, c}, 1, false, 1},
        {"its call and all behind it gone: the last", {a, b, c}, {a}, 2, false, 0},
        {"an empty list filling while following: the newest", {}, {a, b}, 0, true, 1},
        {"an empty list filling: the first", {}, {a, b}, 0, false, 0},
        {"everything gone", {a, b}, {}, 1, true, 0},
    };
    for (const Case& t : cases) {
        const logs::TLogEntryCollection before = collectionOf(t.before);
        const logs::TLogEntryCollection after = collectionOf(t.after);
        logs::CallView view;
        view.show(&before, nullptr);
        // The mark must be taken while the view still shows the old rows. The new collection holds
        // different entry objects, so the mark has to find its call by what it is, not by address
        // or row number.
        const logs::FocusMark mark = logs::focusMarkOf(view, t.focused, t.follow);
        view.show(&after, nullptr);
        EXPECT_EQ(logs::focusRowOf(view, mark), t.expected) << t.what;
    }
}

class LogChangeWatch : public ::testing::Test {
  protected:
    // Names a log in the test's directory as the McMail log of node 1 and leaves the other names
    // unset.
    logs::FormatLogNames namesOf(const std::string& name) {
        logs::NodeLogNames mcm;
        mcm[0] = dir / name;
        return logs::perNodeLogs(mcm, {});
    }
    // The stream is a temporary and is closed at the end of the statement, so the text is in the
    // file before the next look. Binary mode writes CR LF as given.
    static void append(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
    }
    // The fixture is made anew for each test, so no log of one test is there in the next.
    TempDir dir;
};

TEST_F(LogChangeWatch, SeesALogGrowBeReplacedVanishAndAppear) {
    const std::string log = dir.write("MCM1.LOG", "+ 10:00:00  one\r\n");
    logs::LogChangeWatch watch(namesOf("MCM1.LOG"), 1);
    // Nothing was written since the watch was made, so the first question must not report a
    // change.
    EXPECT_FALSE(watch.changed());

    append(log, "+ 10:00:01  two\r\n");
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());  // asked again: as it was at the last look

    // Another file of the same size under the name.
    const std::string other = dir.write("new.log", "+ 10:00:00  ONE\r\n+ 10:00:01  TWO\r\n");
    // Both files hold two lines of 17 bytes, 34 in all, so the size alone cannot tell them apart.
    // The rename puts the new file in the old one's place in one step.
    ASSERT_EQ(std::rename(other.c_str(), log.c_str()), 0);
    EXPECT_TRUE(watch.changed());

    ASSERT_EQ(std::remove(log.c_str()), 0);
    EXPECT_TRUE(watch.changed());
    // A missing log is a state like any other: its going is told once, and then it counts as seen.
    EXPECT_FALSE(watch.changed());
    dir.write("MCM1.LOG", "+ 11:00:00  back\r\n");
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
}

TEST_F(LogChangeWatch, FindsALogWrittenInAnotherCaseAndOnlyTheNodesRead) {
    const std::string log = dir.write("mcm1.log", "+ 10:00:00  one\r\n");
    logs::FormatLogNames names = namesOf("MCM1.LOG");
    // This is node 2's McMail log, while the watch below is made for one node. Its growth must
    // therefore go unnoticed.
    names[0][1].name = dir.write("MCM2.LOG", "x\r\n");
    logs::LogChangeWatch watch(names, 1);
    append(dir / "MCM2.LOG", "beyond MAXNODES\r\n");
    EXPECT_FALSE(watch.changed());
    // The configured name is in capitals and the file is not; the growth is seen only if the watch
    // found the file under its real name.
    append(log, "+ 10:00:01  two\r\n");
    EXPECT_TRUE(watch.changed());
}

// A pattern's logs: a matched file that grew, and a file the rotation made.
TEST_F(LogChangeWatch, SeesAPatternsFilesGrowAndARotationMakeANewOne) {
    const std::string log = dir.write("binkd", "+ 02 Jan 15:41:04 [1] one\n");
    logs::FormatLogNames names = logs::perNodeLogs({}, {});
    // A pattern stands in a row of its own behind the per-node names, which are all unset here.
    names.push_back({{dir / "binkd*", 0}});
    logs::LogChangeWatch watch(names, 1);
    EXPECT_FALSE(watch.changed());
    append(log, "+ 02 Jan 15:41:05 [1] two\n");
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
    // The rename and the new empty file fall between two looks, so together they are told as one
    // change.
    ASSERT_EQ(std::rename(log.c_str(), (dir / "binkd.1").c_str()), 0);
    dir.write("binkd", "");
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
    append(dir / "binkd.1", "late\n");  // the rotated file is one of the pattern's too
    EXPECT_TRUE(watch.changed());
    // A file that matches may appear under a name not known beforehand, so the place lists no
    // names.
    const std::vector<platform::WatchedPlace> places = watch.places();
    ASSERT_EQ(places.size(), 1u);
    EXPECT_TRUE(places[0].names.empty()) << "the pattern's directory is watched whole";
}

// With the program's watcher the logs are looked at only after it told of a change; what it
// told while no list asked is not lost.
TEST_F(LogChangeWatch, WithAWatcherLooksOnlyAfterTheKernelToldOfAChange) {
    const std::string log = dir.write("MCM1.LOG", "+ 10:00:00  one\r\n");
    // The watcher is moved into the ChangeWatch below; the test keeps its share of the script to
    // send events through it.
    auto script = std::make_shared<WatcherScript>();
    // Made before the log watch, so it is destroyed after it and outlives what useWatch was given.
    platform::ChangeWatch changes(std::make_unique<ScriptedWatcher>(script), [] { return 0; });
    logs::LogChangeWatch watch(namesOf("MCM1.LOG"), 1);
    const std::vector<platform::WatchedPlace> places = watch.places();
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].names, std::vector<std::string>{"MCM1.LOG"});
    watch.useWatch(changes.watch(places));
    // Events name the directory without its closing slash, while the place carries one, so the
    // last character is cut off.
    const std::string logDir = places[0].dir.substr(0, places[0].dir.size() - 1);  // no "/"
    changes.poll();
    EXPECT_FALSE(watch.changed());  // the first look, as it was

    append(log, "+ 10:00:01  two\r\n");
    changes.poll();
    EXPECT_FALSE(watch.changed()) << "no event, no look";
    script->changed(logDir, "MCM1.LOG");
    changes.poll();
    // This takes the event over from the ChangeWatch, so nothing is due there any more. The log
    // watch must remember it until it is asked, or the second line would be missed.
    watch.noteChanges();  // an idle pass while no list asks
    EXPECT_FALSE(changes.anyDue());
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());

    // Told of another file of the directory: a look, and no change.
    script->changed(logDir, "OTHER.LOG");
    changes.poll();
    // An event only leads to a look; whether something changed is decided by the log itself.
    EXPECT_FALSE(watch.changed());
}

}  // namespace
