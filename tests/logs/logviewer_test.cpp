// The log viewer headless: list geometry, list lines, entry titles and ranges, saving,
// and ShowLogs' loop list -> entry -> list.

#include "logs/logviewer.h"
#include "logs/binkdanalyzer.h"
#include "logs/keptlogs.h"
#include "logs/logidentity.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <fstream>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

#include "log_fixture.h"
#include "platform/faultinjection.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/windows/frame.h"
#include "uisupport/commands.h"
#include "uisupport/progress.h"

namespace {

using logs::TLogEntry;

// Notes the title of each progress window ("Analyzing MCM Logfile 1") the screen shows.
class ProgressBackend : public tv::TMemoryBackend {
  public:
    using TMemoryBackend::TMemoryBackend;
    // Reads the titles back from the drawn rows, after the base class has taken over the new
    // screen. The title runs from "Analyzing " to the last digit behind "Logfile ", whose length
    // is the 8 added. In "Analyzing MCM Logfile 1" it stops behind the 1, so frame characters and
    // blanks that follow are left out. When the digits reach the end of the row, end is npos and
    // substr takes the rest.
    void flush(const tv::TScreenBuffer& screen) override {
        TMemoryBackend::flush(screen);
        for (const std::string& row : rows()) {
            const size_t at = row.find("Analyzing ");
            if (at == std::string::npos) continue;
            const size_t number = row.find("Logfile ", at) + 8;
            const size_t end = row.find_first_not_of("0123456789", number);
            const std::string title = row.substr(at, end - at);
            // The same window is flushed many times while its progress moves, so a title equal to
            // the last one noted is skipped. A title that comes back after a different one is
            // noted again.
            if (progress.empty() || progress.back() != title) progress.push_back(title);
        }
    }
    // In the order of appearance, added up over all rounds of one test. A test that wants the
    // windows of a later round alone has to clear it first.
    std::vector<std::string> progress;
};

// The times rise with the index (10:00:00, 10:01:00, 10:02:00), so the insertion order is also the
// order in time and the tests can address the calls by 0, 1 and 2. The caller owns the collection
// and must keep it alive as long as a list that was given its raw pointer.
std::unique_ptr<logs::TLogEntryCollection> threeCalls() {
    auto c = std::make_unique<logs::TLogEntryCollection>();
    const char* names[] = {"Hans", "Ulrike", "Klaus"};
    for (int i = 0; i < 3; ++i) {
        auto e = std::make_unique<TLogEntry>(1, 1);
        e->Date = "17 Jun 97";
        e->Time = "10:0" + std::to_string(i) + ":00";
        e->Name = names[i];
        e->Kind = logs::lkMailIn;
        c->Insert(std::move(e));
    }
    return c;
}

// The list gets the screen height less 12 rows: 25 gives 13, 50 gives 38, 24 gives 12. A height of
// 10 would give -2 and is held at 0. The widths do not depend on the height.
TEST(LogListDialog, GeometryFollowsTheScreenHeight) {
    struct Case {
        int height, rows;
    };
    for (const Case c : {Case{25, 13}, Case{50, 38}, Case{24, 12}, Case{10, 0}}) {
        auto entries = threeCalls();
        logs::TLogListBox* list = nullptr;
        auto dialog = logs::makeLogListDialog(c.height, entries.get(), 0, &list);
        EXPECT_EQ(list->size.y, c.rows) << c.height;
        EXPECT_EQ(list->size.x, 51);
        EXPECT_EQ(dialog->size.x, 61);
        EXPECT_GE(dialog->size.y, 0);
    }
}

// The heights from 0 to 12 are those at which no row is left for the list (12 - 12 = 0), so the
// dialog's parts compete for the few rows there are.
TEST(LogListDialog, OnATinyScreenEveryPartStaysInsideTheFrame) {
    for (int height = 0; height <= 12; ++height) {
        auto entries = threeCalls();
        auto dialog = logs::makeLogListDialog(height, entries.get(), 0);
        tv::TRect inside = dialog->getExtent();
        // Takes one cell off each side, which leaves the area within the frame. It must not be
        // empty even at height 0, or the check of the parts below would have nothing to compare
        // with.
        inside.grow(-1, -1);
        ASSERT_FALSE(inside.empty()) << height;
        dialog->forEach([&](tv::TView* part) {
            // The frame lies on the border by design and would fail the check.
            if (part == dialog->frame) return;
            tv::TRect r = part->getBounds();
            // The bounds are kept before the intersection. A part lies inside exactly when cutting
            // it with the inner area leaves its bounds as they were.
            const tv::TRect whole = r;
            EXPECT_EQ(r.intersect(inside), whole) << height << " rows";
        });
    }
}

TEST(LogListDialog, ShowsTheListLinesCentredOnTheScreen) {
    tv::TMemoryBackend backend({80, 25});
    RecordingProgram program(backend);
    auto entries = threeCalls();
    // No event loop runs here: the dialog is inserted and the screen flushed once. The desktop has
    // 23 of the 25 rows and starts at screen row 1, so the 21 rows of the dialog begin at 1 + (23
    // - 21) / 2 = 2, and its 61 columns at (80 - 61) / 2 = 9.
    program.deskTop()->insert(logs::makeLogListDialog(25, entries.get(), 1));
    program.flushScreen();
    // The dialog is 61 x 21, centred: screen columns 9.., rows 2..22; the list from (5,3),
    // its text one column in.
    EXPECT_EQ(backend.row(5).substr(15, 29),
              "In \xB3"
              "1\xB3"
              "17 Jun 97\xB3"
              "10:00:00\xB3Hans");
    // 31 is the length of the whole line: 4 for the kind and its bar, 2 for the node, 10 for the
    // date, 9 for the time and 6 for "Ulrike". The literal is split behind \xB3 because a hex
    // escape takes in every hex digit that follows, so "\xB31" would be read as one character.
    EXPECT_EQ(backend.row(6).substr(15, 31),
              "In \xB3"
              "1\xB3"
              "17 Jun 97\xB3"
              "10:01:00\xB3Ulrike");
    EXPECT_TRUE(backend.contains("MCMAIL and RA2 logfiles at a glance ;)"));
}

// The box is driven directly, without a dialog, a scroll bar or an event loop, so the results come
// from its own key handling and text building.
TEST(LogListBox, EndAndHomeMoveTheFocusAndTextIsCut) {
    auto entries = threeCalls();
    logs::TLogListBox list(tv::TRect(0, 0, 40, 5), 1, nullptr, entries.get());
    tv::TEvent end = tv::TEvent::key(tv::kbEnd);
    list.handleEvent(end);
    EXPECT_EQ(list.focused, 2);
    // A handled key is cleared, so no other view that gets the same event acts on it as well.
    EXPECT_EQ(end.what, tv::evNothing);
    tv::TEvent home = tv::TEvent::key(tv::kbHome);
    list.handleEvent(home);
    EXPECT_EQ(list.focused, 0);
    // The limit of 5 counts characters over the columns together: three for the kind, the bar, and
    // the first one of the node.
    EXPECT_EQ(list.getText(0, 5),
              "In \xB3"
              "1");
    // Index 3 is one behind the last of three calls. A list with more rows than entries asks for
    // such items, and gets an empty text.
    EXPECT_EQ(list.getText(3, 50), "");
}

TEST(EntryTitle, TagDateTimeNameAndABlank) {
    struct Case {
        uint8_t kind;
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {logs::lkMailIn, "Hans", "[MailIn] 17 Jun 97 10:00:20 Hans "},
        {logs::lkMailOut, "Hans", "[MailOut] 17 Jun 97 10:00:20 Hans "},
        {logs::lkBBSCall, "Hans", "[BBSCall] 17 Jun 97 10:00:20 Hans "},
        {logs::lkUnknown, "[Unknown]", "[???] 17 Jun 97 10:00:20 [Unknown] "},
    };
    for (const Case& c : cases) {
        TLogEntry e(1, 1);
        e.Kind = c.kind;
        e.Date = "17 Jun 97";
        e.Time = "10:00:20";
        e.Name = c.name;
        EXPECT_EQ(logs::entryTitle(e), c.title);
    }
}

// An IP session's title says how it ended and what it moved.
TEST(EntryTitle, AnIpSessionAddsItsOutcome) {
    TLogEntry e(21, 0);
    e.Kind = logs::lkMailOut;
    e.Date = "02 Jan 27";
    e.Time = "19:50:12";
    e.Name = "Sysop b";
    e.Result = logs::srOK;
    // The order is bytes sent, bytes received, files sent, files received, while the title prints
    // the files first: {2500, 300, 2, 1} becomes "2/1 files (2500/300 bytes)". Swapping a pair
    // would still compile.
    e.Figures = {2500, 300, 2, 1};
    EXPECT_EQ(logs::entryTitle(e),
              "[MailOut] 02 Jan 27 19:50:12 Sysop b OK, S/R: 2/1 files (2500/300 bytes) ");
}

// The surroundings an entry view needs: a directory for the logs, a screen in memory and a program
// whose desktop the view's message boxes can use.
struct ViewSite {
    ViewSite() : backend({80, 25}), program(backend) { backend.idleLimit = 30; }
    // Builds a view without scroll bars just to read its lines. They are copied into strings
    // because the view is gone when the function returns. A box that the constructor opens is
    // modal, so the keys that close it must have been pushed before the call.
    std::vector<std::string> linesOf(const TLogEntry& e, const std::string& file) {
        logs::TEntryView view(tv::TRect(0, 0, 40, 10), nullptr, nullptr, e, file,
                              *program.deskTop());
        std::vector<std::string> lines;
        // A view may have no line list at all. That gives the same empty result as a list without
        // lines, so a caller cannot tell the two apart.
        if (view.Lines)
            for (const auto& l : *view.Lines)
                lines.push_back(l);
        return lines;
    }
    // The order of these members matters: program holds on to backend, so backend is declared
    // first and therefore built before it and destroyed after it.
    TempDir dir;
    tv::TMemoryBackend backend;
    RecordingProgram program;
};

TEST(EntryView, ShowsExactlyTheRangeEvenWhenTheFileGrew) {
    ViewSite s;
    // The lines with text have 13 characters and take 15 bytes with their CR LF; the empty one
    // takes 2. So they start at 0, 15, 30, 32 and 47, which is where the positions below come
    // from.
    const std::vector<std::string> lines = {"+ 10:00:00  a", "+ 10:00:20  b", "", "+ 10:01:00  c",
                                            "+ 10:02:00  d"};
    const std::string path = s.dir.write("MCM.LOG", logtest::joinCrLf(lines));
    TLogEntry e(1, 1);
    e.StartPos = 15;              // "+ 10:00:20  b"
    e.EndPos = 15 + 15 + 2 + 15;  // behind "+ 10:01:00  c"
    EXPECT_EQ(s.linesOf(e, path), (std::vector<std::string>{"+ 10:00:20  b", "", "+ 10:01:00  c"}));
    // The file is written again with a line more while the entry keeps its old range. The view has
    // to stop at EndPos and not at the end of the file.
    s.dir.write("MCM.LOG", logtest::joinCrLf(lines) + "+ 11:00:00  grown\r\n");
    EXPECT_EQ(s.linesOf(e, path), (std::vector<std::string>{"+ 10:00:20  b", "", "+ 10:01:00  c"}));
    // 35 is three bytes into the line that starts at 32. The range decides which lines are begun,
    // and a line once begun is shown to its end.
    e.EndPos = 15 + 15 + 2 + 3;  // inside "+ 10:01:00  c": that line is shown whole
    EXPECT_EQ(s.linesOf(e, path), (std::vector<std::string>{"+ 10:00:20  b", "", "+ 10:01:00  c"}));
}

// A binkd session's lines are those of its tag alone, however many sessions interleave.
TEST(EntryView, ShowsOnlyTheLinesOfTheIpSession) {
    // Three sessions, tagged 7, 8 and 1, share the file. Their lines alternate, so a range of
    // bytes alone cannot separate them.
    ViewSite s;
    const std::string path = s.dir.write("binkd",
                                         "+ 02 Jan 10:00:00 [7] call to 2:240/1\n"
                                         "+ 02 Jan 10:00:00 [8] incoming session with x\n"
                                         "- 02 Jan 10:00:01 [1] incoming from y\n"
                                         "- 02 Jan 10:00:01 [7] connected\n"
                                         "- 02 Jan 10:00:02 [8] ZYZ Hans\n"
                                         "  02 Jan 10:00:03 [7] session closed, quitting...\n");
    TLogEntry e(logs::fileIndexOf({logs::formatIndexOf(logs::binkdLogFormat()), 0}), 0);
    // The range spans the whole file, so the lines of 8 and 1 lie within it and must be dropped by
    // their tag. The entry is given no tag; it has to come from the text, where the range begins
    // with a line of session 7.
    e.StartPos = 0;
    e.EndPos = static_cast<int64_t>(TempDir::read(path).size());
    EXPECT_EQ(s.linesOf(e, path), (std::vector<std::string>{
                                      "+ 02 Jan 10:00:00 [7] call to 2:240/1",
                                      "- 02 Jan 10:00:01 [7] connected",
                                      "  02 Jan 10:00:03 [7] session closed, quitting...",
                                  }));
}

// The text of a box's line on the screen (y: its row), between the box's sides.
std::string boxLine(const ModalShot& shot, int y) {
    // Two cells are left off at each side, the frame and the blank next to it, hence the start at
    // 2 and the width less 4. The row y counts from the top of the screen, not of the box.
    return shot.rows[static_cast<size_t>(y)].substr(static_cast<size_t>(shot.bounds.a.x + 2),
                                                    static_cast<size_t>(shot.bounds.width() - 4));
}

// A line that holds a long path whole would not fit: both its ends around "...".
void expectShortenedPath(const std::string& line, const std::string& path) {
    // Expects the line to hold the shortened path and nothing else. The text before the dots must
    // be the beginning of the path and the text behind them its end, so padding at either side
    // fails the comparison. Callers cut off whatever else stands in the row. The path itself must
    // not contain "...".
    const size_t dots = line.find("...");
    ASSERT_NE(dots, std::string::npos) << line;
    const std::string head = line.substr(0, dots), tail = line.substr(dots + 3);
    // Without a minimum, a line with just dots would pass, because an empty head and tail match
    // any path. Five characters at each end keep the name recognisable.
    EXPECT_GE(head.size(), 5u) << line;
    EXPECT_GE(tail.size(), 5u) << line;
    EXPECT_EQ(path.substr(0, head.size()), head) << line;
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail) << line;
}

TEST(EntryView, AMissingFileGivesAnErrorBoxNamingItInOneLineAndAnEmptyView) {
    ViewSite s;
    // One idle pass gives the box time to be drawn and recorded before Enter closes it. The tests
    // below rely on this pairing: one shot for each idle pass pushed.
    s.backend.pushIdle(1);
    s.backend.pushKey(tv::kbEnter);
    TLogEntry e(1, 1);
    // Far longer than a line of the box, however short the temporary directory.
    const std::string path = s.dir / (std::string(80, 'd') + "/GONE.LOG");
    // The box opens inside the constructor of the view, so by the time linesOf returns it has been
    // shown and closed again.
    EXPECT_TRUE(s.linesOf(e, path).empty());
    ASSERT_FALSE(s.program.shots.empty());
    const ScreenPos error = findOnScreen(s.program.shots[0].rows, "Error [2] while accessing");
    ASSERT_TRUE(error.found());
    // The path stands alone in the row below the message, which is why it can be compared without
    // cutting anything off.
    expectShortenedPath(boxLine(s.program.shots[0], error.y + 1), path);
}

// The cast keeps characters above 127 intact. Where char is signed, '\x9A' is -102 and would
// arrive as the key code 0xFF9A instead of 0x9A.
void typeText(tv::TMemoryBackend& backend, const std::string& text) {
    for (char c : text)
        backend.pushKey(static_cast<uint8_t>(c));
}

// The entry view of a call of three lines, run in the test's directory, so that the names
// typed stay short however long the path of the temporary directory is.
struct SaveSite : ViewSite {
    // The base class is built first, so dir exists when inDir changes to it. On the way out the
    // view goes first, then inDir returns to the old directory, and the base removes the temporary
    // one last, when it is no longer the current directory.
    SaveSite() : inDir(dir.path()) {
        const std::string log = dir.write("MCM.LOG", logtest::joinCrLf({"one", "", "three"}));
        TLogEntry e(1, 1);
        e.EndPos = 14;
        view = std::make_unique<logs::TEntryView>(tv::TRect(0, 0, 40, 10), nullptr, nullptr, e, log,
                                                  *program.deskTop());
    }
    // F2 with the name typed, then one key for each box that follows.
    void save(const std::string& name, const std::vector<uint16_t>& answers) {
        // Old shots are dropped, so shots[0] is the box asking for the name after each save and
        // the boxes that follow count from 1.
        program.clearShots();
        backend.pushIdle(1);
        typeText(backend, name);
        backend.pushKey(tv::kbEnter);
        // The number of answers must match the number of boxes expected behind the name. Each one
        // gets its own idle pass, so that it is recorded before its key arrives.
        for (const uint16_t key : answers) {
            backend.pushIdle(1);
            backend.pushKey(key);
        }
        // Runs modally and takes the events queued above, so it returns when the last box has been
        // answered.
        view->SaveEntry();
    }
    // The title of each box shown, and its text.
    std::vector<std::pair<std::string, std::string>> boxes() const {
        // The name box is included as the first element, and titles and texts are paired by the
        // index of the shot.
        std::vector<std::pair<std::string, std::string>> shown;
        const std::vector<std::string> texts = program.shotTexts();
        for (size_t i = 0; i < texts.size(); ++i)
            shown.emplace_back(program.shots[i].title, texts[i]);
        return shown;
    }

    // The current directory is the test's while the site lives.
    struct WorkingDirectory {
        // The member before is initialised ahead of this body, so it already holds the old
        // directory when the current one changes.
        explicit WorkingDirectory(const std::string& dir) { std::filesystem::current_path(dir); }
        ~WorkingDirectory() {
            // The overload with an error code does not throw. An exception leaving a destructor
            // would end the whole test run.
            std::error_code ignored;
            std::filesystem::current_path(before, ignored);
        }
        std::filesystem::path before = std::filesystem::current_path();
    } inDir;
    // Held by pointer because the view reads the log when it is built, and the log is written only
    // in the constructor's body. As the last member it is destroyed first, while the program and
    // its desktop still exist.
    std::unique_ptr<logs::TEntryView> view;
};

TEST(EntryView, SaveWritesTheLinesAndAsksBeforeOverwriting) {
    SaveSite s;
    const std::string target = s.dir / "saved.txt";

    // A new file: name, Enter; the information box names the whole path, Enter.
    s.save("saved.txt", {tv::kbEnter});
    EXPECT_EQ(TempDir::read(target), "one\r\n\r\nthree\r\n");
    ASSERT_EQ(s.program.shots.size(), 2u);
    EXPECT_EQ(s.program.shots[1].title, "Information");
    // Asks the system for the current directory instead of using s.dir, since the two spellings
    // differ when the temporary directory is reached through a link, and the box shows the
    // resolved one.
    const std::string whole = (std::filesystem::current_path() / "saved.txt").string();
    EXPECT_TRUE(screenShowsWrapped(s.program.shots[1].rows, "Saved as " + whole))
        << s.program.shotTexts()[1];

    // Over an existing file: cancelling the question leaves it untouched.
    s.dir.write("saved.txt", "keep me");
    // Esc answers the question, not the name box, whose text has already been confirmed by then.
    // There is no information box, so two shots remain: the name and the question.
    s.save("saved.txt", {tv::kbEsc});
    EXPECT_EQ(TempDir::read(target), "keep me");
    ASSERT_EQ(s.program.shots.size(), 2u);
    EXPECT_TRUE(screenHas(s.program.shots[1].rows, "File exists. Overwrite ?"));

    // Confirming replaces it completely.
    s.save("saved.txt", {tv::kbEnter, tv::kbEnter});
    EXPECT_EQ(TempDir::read(target), "one\r\n\r\nthree\r\n");
    // The two files are MCM.LOG, which the site wrote, and saved.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir.path()),
                            std::filesystem::directory_iterator()),
              2);  // no temporary file left
}

// What F2 says when it cannot save: the name (its middle cut out when it is long) and why;
// a directory is refused without the question, a dangling link is asked about.
TEST(EntryView, SaveSaysWhyItCouldNotWriteAndRefusesADirectory) {
    const std::string longName = std::string(70, 'r') + ".txt";
    // One attempt to save: what to set up, what to type, which keys answer the boxes, and what
    // these must say.
    struct Case {
        const char* what;
        // May be empty when the directory needs no preparation, so it is tested before the call.
        std::function<void(const TempDir&)> prepare;
        std::string typed;
        std::vector<uint16_t> answers;
        std::vector<std::string> questions;  // the warnings asked first
        std::string error;                   // the error box's text
    };
    // The directory stays writable and just the file is not. The refusal expected therefore has to
    // come from the mode of the target, even though a new file could be put in its place.
    const auto readOnly = [](const TempDir& d, const std::string& name) {
        ::chmod(d.write(name, "keep me").c_str(), 0444);
    };
    // The texts are fetched at run time because their wording belongs to the C library.
    const std::string missing = std::strerror(ENOENT), denied = std::strerror(EACCES);
    const std::vector<Case> cases = {
        {"a missing directory",
         {},
         "no/such/dir/x.txt",
         {tv::kbEnter},
         {},
         "Error creating file! no/such/dir/x.txt: " + missing},
        {"a read-only file",
         [&](const TempDir& d) { readOnly(d, "kept.txt"); },
         "kept.txt",
         {tv::kbEnter, tv::kbEnter},
         {"File exists. Overwrite ?"},
         "Error creating file! kept.txt: " + denied},
        {"a directory",
         [](const TempDir& d) { std::filesystem::create_directories(d / "calls"); },
         "calls",
         {tv::kbEnter},
         {},
         "calls is a directory"},
        {"a link to a directory",
         [](const TempDir& d) {
             // The target "calls" is relative and is resolved from the directory of the link, so
             // it leads to the directory created in the line before.
             std::filesystem::create_directories(d / "calls");
             std::filesystem::create_directory_symlink("calls", d / "linked");
         },
         "linked",
         {tv::kbEnter},
         {},
         "linked is a directory"},
        {"a dangling link into a missing directory",
         [](const TempDir& d) { std::filesystem::create_symlink("gone/x.txt", d / "dangling"); },
         "dangling",
         {tv::kbEnter, tv::kbEnter},
         {"File exists. Overwrite ?"},
         "Error creating file! dangling: " + missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new site for each case, so files made for one case do not influence the next, and the
        // old working directory is back before another site is built.
        SaveSite s;
        if (c.prepare) c.prepare(s.dir);
        s.save(c.typed, c.answers);
        const auto boxes = s.boxes();
        // The name box comes first and the error box last, with the questions between them. A
        // directory has no questions and gives 2, a read-only file has one and gives 3.
        ASSERT_EQ(boxes.size(), 2 + c.questions.size());
        for (size_t i = 0; i < c.questions.size(); ++i)
            EXPECT_TRUE(screenShowsWrapped({boxes[1 + i].second}, c.questions[i]));
        EXPECT_EQ(boxes.back().first, "Error");
        EXPECT_TRUE(screenShowsWrapped({boxes.back().second}, c.error)) << boxes.back().second;
    }

    // A long name keeps both its ends: beside a short reason, or in the row above a long one.
    {
        // The name has 74 characters, too many for one row together with the reason. Here the
        // reason is short enough to share the row with the shortened name.
        SaveSite s;
        readOnly(s.dir, longName);
        s.save(longName, {tv::kbEnter, tv::kbEnter});
        ASSERT_EQ(s.program.shots.size(), 3u);
        const ScreenPos why = findOnScreen(s.program.shots[2].rows, ": " + denied);
        ASSERT_TRUE(why.found()) << s.program.shotTexts()[2];
        const std::string line = boxLine(s.program.shots[2], why.y);
        // The reason and the colon before it are cut off, which leaves the shortened name for the
        // comparison.
        expectShortenedPath(line.substr(0, line.find(": " + denied)), longName);
    }
    {
        // Nothing exists under the typed name, so no question comes and the error box is the
        // second shot. This reason takes a row of its own, and the name stands in the row above
        // it, ended by a colon.
        SaveSite s;
        const std::string typed = "no/" + longName;
        s.save(typed, {tv::kbEnter});
        ASSERT_EQ(s.program.shots.size(), 2u);
        const ScreenPos why = findOnScreen(s.program.shots[1].rows, missing);
        ASSERT_TRUE(why.found()) << s.program.shotTexts()[1];
        const std::string line = boxLine(s.program.shots[1], why.y - 1);
        ASSERT_EQ(line.back(), ':') << line;
        // The colon belongs to the message and would spoil the comparison with the end of the
        // name.
        expectShortenedPath(line.substr(0, line.size() - 1), typed);
    }
}

// Runs ShowLogs on a screen in memory with scripted keys. A test sets the log names and queues the
// events, then calls run() or show(), and afterwards reads the shots and the members that ShowLogs
// filled. Those members outlive a call, so a second show() continues from the state of the first.
struct ShowSite {
    explicit ShowSite(tv::TPoint screen = {80, 25}) : backend(screen), program(backend) {
        backend.idleLimit = 5;
        program.recordBroadcasts(uisupport::cmSetActivity);
        program.runOnCommand(uisupport::cmShowLogs, [this] { show(); });
        // The log list's focus when the list is the modal view, and the progress windows
        // shown before each shot.
        program.onShot = [this](tv::TView& modal) {
            // Both vectors get one element for each shot, so their indexes agree with
            // program.shots. A test that replaces onShot leaves them empty.
            progressShown.push_back(backend.progress.size());
            auto* group = dynamic_cast<tv::TGroup*>(&modal);
            tv::TView* part = group != nullptr ? group->firstThat([](tv::TView* v) {
                return dynamic_cast<logs::TLogListBox*>(v) != nullptr;
            })
                                               : nullptr;
            // part is null when the modal view is no group or has no list in it. The cast of a
            // null pointer is null again, so message boxes and entry views are noted as -1.
            const auto* list = dynamic_cast<logs::TLogListBox*>(part);
            focused.push_back(list != nullptr ? list->focused : -1);
        };
    }
    // The activity texts ShowLogs broadcast.
    const std::vector<std::string>& activities() const {
        return program.broadcastTexts(uisupport::cmSetActivity);
    }
    void show() {
        // Built anew for each call, so names changed between two rounds take effect. The binkd
        // sources are appended behind those of McMail and RemoteAccess, which makes them the last
        // element.
        logs::FormatLogNames logNames = logs::perNodeLogs(mcm, ra);
        logNames.push_back(binkd);
        // The context is filled by position, so the order must follow its declaration. It leads
        // back to this site's members: the tests read entries, lastSelection and logFiles after
        // the call.
        logs::ShowLogsContext c{
            *program.deskTop(), &program,        entries,  lastSelection, logNames, maxNodes, noErr,
            program.size.y,     logtest::kToday, findText, &memory,       reRead,   &logFiles};
        logs::ShowLogs(c);
    }
    // Takes the way of the real program: the command is queued, and the event loop started here
    // hands it to show(). Everything the test types must be queued before this call.
    void run() {
        program.putEvent(tv::TEvent::command(tv::evCommand, uisupport::cmShowLogs));
        program.run();
    }
    TempDir dir;
    ProgressBackend backend;
    RecordingProgram program;
    // -1 cannot be mistaken for a position, since the entries count from 0.
    std::vector<int> focused;           // one per shot, -1 unless the list's dialog was modal
    std::vector<size_t> progressShown;  // one per shot
    std::unique_ptr<logs::TLogEntryCollection> entries;
    // Used in both directions: the entry focused when the list opens, and the one focused last
    // when ShowLogs returns.
    int lastSelection = 0;
    logs::NodeLogNames mcm, ra;
    logs::LogSources binkd;         // patterns
    logs::FormatLogNames logFiles;  // the files of the last analysis
    int maxNodes = 2;
    bool noErr = false;
    std::string findText;
    logs::AnalysisMemory memory;
    bool reRead = false;
};

// A binkd pattern is matched when the logs are read; Enter on a session shows its lines
// alone, from the file the pattern matched, and the title says how it ended.
TEST(ShowLogs, AnIpSessionShowsItsOwnLinesAndOutcome) {
    ShowSite s;
    const std::string log =
        s.dir.write("binkd",
                    "+ 17 Jun 10:00:00 [7] call to 2:240/1@fidonet\n"
                    "+ 17 Jun 10:00:01 [8] incoming session with 192.0.2.8\n"
                    "- 17 Jun 10:00:01 [7] ZYZ Hans Meier\n"
                    "- 17 Jun 10:00:02 [8] ZYZ Ulrike Koch\n"
                    "+ 17 Jun 10:00:03 [8] done (from 2:240/8@fidonet, OK, S/R: 1/2 (10/20 "
                    "bytes))\n"
                    "+ 17 Jun 10:00:04 [7] done (to 2:240/1@fidonet, failed, S/R: 0/0 (0/0 "
                    "bytes))\n");
    struct utimbuf june {};
    // The lines carry a day and a month but no year. The time of the file settles it, which is why
    // the title below says 24. Noon keeps the date at 17 June when the local time differs by some
    // hours.
    june.actime = june.modtime = 1718625600;  // 17 Jun 2024, noon
    ASSERT_EQ(utime(log.c_str(), &june), 0);
    // The number beside the pattern appears in the second column of the list, and it stays with
    // the file the pattern is resolved to.
    s.binkd = {{s.dir / "bink*", 2}};
    s.backend.pushIdle(1);  // the list
    // The sessions are listed by their start: 7 began at 10:00:00 and 8 at 10:00:01, although 8
    // ended first. One step down therefore leads to session 8.
    s.backend.pushKey(tv::kbDown);
    s.backend.pushKey(tv::kbEnter);  // the second session
    s.backend.pushIdle(1);           // its lines
    s.backend.pushKey(tv::kbEsc);
    s.backend.pushIdle(1);
    s.backend.pushKey(tv::kbEsc);
    s.run();

    ASSERT_EQ(s.program.shots.size(), 3u);
    EXPECT_TRUE(screenHas(s.program.shots[0].rows,
                          "Out\xB3"
                          "2\xB3"
                          "17 Jun "));
    EXPECT_EQ(s.program.shots[1].title,
              "[MailIn] 17 Jun 24 10:00:01 Ulrike Koch OK, S/R: 1/2 files (10/20 bytes) ");
    EXPECT_TRUE(screenHas(s.program.shots[1].rows, "[8] ZYZ Ulrike Koch"));
    // Lines of session 7 stand between those of session 8 in the file, so their absence shows that
    // the view went by the tag.
    EXPECT_FALSE(screenHas(s.program.shots[1].rows, "[7]"));
    EXPECT_EQ(s.logFiles.back(), (logs::LogSources{{s.dir / "binkd", 2}}));
}

TEST(ShowLogs, ListEntryAndBackToTheSameEntry) {
    ShowSite s;
    // The lines of the calls have a time but no date. It comes from the start line, and the list
    // shows it as 17 Jun 97.
    s.mcm[0] = s.dir.write("MCM1.LOG", logtest::joinCrLf({
                                           "+ 09:00:00  McMail coming up (17 Jun 1997)",
                                           "~ 10:00:00  Serial: ATA",
                                           "+ 10:00:20  Serial: CONNECT 33600",
                                           "+ 10:00:22  Sysop Hans Mustermann",
                                           "+ 10:01:00  Hang up the line",
                                       }));
    s.ra[0] = s.dir.write("RA1.LOG", logtest::joinCrLf({
                                         "----------  Tue 17 Jun 97",
                                         "+ 11:00:00  Ulrike Becker on-line at 2400",
                                         "+ 11:10:00  User off-line",
                                         "+ 12:00:00  Klaus Koch on-line at 2400",
                                     }));
    s.backend.pushIdle(1);  // the list
    // The calls of both logs form one list in order of time: 10:00:20 from McMail, then 11:00:00
    // and 12:00:00 from RemoteAccess. Two steps down reach Klaus Koch.
    s.backend.pushKey(tv::kbDown);
    s.backend.pushKey(tv::kbDown);
    s.backend.pushKey(tv::kbEnter);  // view the third call
    s.backend.pushIdle(1);           // the entry
    s.backend.pushKey(tv::kbEsc);
    s.backend.pushIdle(1);  // the list again
    s.backend.pushKey(tv::kbEsc);
    s.run();

    ASSERT_EQ(s.program.shots.size(), 3u);
    EXPECT_EQ(s.program.shots[0].title, "MCMAIL and RA2 logfiles at a glance ;)");
    EXPECT_EQ(s.focused[0], 0);
    EXPECT_TRUE(screenHas(s.program.shots[0].rows,
                          "In \xB3"
                          "1\xB3"
                          "17 Jun 97\xB3"
                          "10:00:20\xB3Hans Mustermann"));
    EXPECT_EQ(s.program.shots[1].title, "[BBSCall] 17 Jun 97 12:00:00 Klaus Koch ");
    EXPECT_TRUE(screenHas(s.program.shots[1].rows, "+ 12:00:00  Klaus Koch on-line at 2400"));
    // "User off-line" ends the call before this one, so it must lie outside the range shown.
    EXPECT_FALSE(screenHas(s.program.shots[1].rows, "User off-line"));
    // The list is shown anew after the entry was closed, and it must come back to the entry
    // viewed, not to the top.
    EXPECT_EQ(s.focused[2], 2);
    EXPECT_EQ(s.lastSelection, 2);
    ASSERT_NE(s.entries, nullptr);
    EXPECT_EQ(s.entries->count(), 3u);
    // Each round sets the activity and clears it again.
    EXPECT_EQ(s.activities(), (std::vector<std::string>{"Viewing logfiles", "<none>",
                                                        "Viewing logfiles", "<none>"}));
}

// Re-reading (Ctrl+F3) reads only the log that grew, from its old end, and brings the
// list the last analysis filled up to date.
TEST(ShowLogs, ReReadingReadsOnlyWhatWasAppended) {
    ShowSite s;
    s.mcm[0] = s.dir.write("MCM1.LOG", logtest::joinCrLf({
                                           "+ 09:00:00  McMail coming up (17 Jun 1997)",
                                           "+ 10:00:20  Serial: CONNECT 33600",
                                           "+ 10:01:00  Hang up the line",
                                       }));
    s.ra[0] = s.dir.write("RA1.LOG", logtest::joinCrLf({
                                         "----------  Tue 17 Jun 97",
                                         "+ 11:00:00  Ulrike Becker on-line at 2400",
                                         "+ 11:10:00  User off-line",
                                     }));
    s.backend.pushIdle(1);
    s.backend.pushKey(tv::kbEsc);
    s.run();
    ASSERT_NE(s.entries, nullptr);
    ASSERT_EQ(s.entries->count(), 2u);
    // Kept to prove later that the same collection was extended and not replaced by a new one.
    const logs::TLogEntryCollection* first = s.entries.get();

    {
        // Opened for appending, so the bytes already analysed stay where they are, and in binary
        // mode, so the CR LF pairs are written as they stand.
        std::ofstream log(*s.mcm[0], std::ios::binary | std::ios::app);
        log << "+ 12:00:20  Serial: CONNECT 33600\r\n+ 12:01:00  Hang up the line\r\n";
    }
    // The titles of the first round would otherwise be counted as part of the second.
    s.backend.progress.clear();
    s.reRead = true;
    s.backend.pushIdle(1);
    s.backend.pushKey(tv::kbEsc);
    // Called directly, because the event loop has already ended. The entries and the analysis
    // memory of the first round are still in the site, and the re-reading builds on them.
    s.show();
    // The RemoteAccess log did not change, so no window is shown for it.
    EXPECT_EQ(s.backend.progress, std::vector<std::string>{"Analyzing MCM Logfile 1"});
    EXPECT_EQ(s.entries.get(), first);
    ASSERT_EQ(s.entries->count(), 3u);
    // The new call comes from the McMail log but stands behind the 11:00:00 call of the other one:
    // new entries take their place in time.
    EXPECT_EQ(s.entries->at(2).Time.str(), "12:00:20");
}

TEST(ShowLogs, EmptyAndMissingLogsGiveABoxUnlessNoErr) {
    for (bool noErr : {false, true}) {
        ShowSite s;
        s.noErr = noErr;
        s.mcm[0] = s.dir.write("MCM1.LOG", "");
        s.mcm[1] = s.dir / "NONE.LOG";
        // Keys for the two boxes are queued only when the boxes will come. With noErr set, these
        // Enters would go to the list instead.
        if (!noErr) {
            s.backend.pushIdle(1);
            s.backend.pushKey(tv::kbEnter);
            s.backend.pushIdle(1);
            s.backend.pushKey(tv::kbEnter);
        }
        s.backend.pushIdle(1);
        s.backend.pushKey(tv::kbEnter);  // View on an empty list opens nothing
        s.run();
        // One box for the empty log and one for the missing one. The list follows at this index in
        // either case, because logs that cannot be read do not keep it from opening.
        const size_t boxes = noErr ? 0 : 2;
        ASSERT_EQ(s.program.shots.size(), boxes + 1) << noErr;
        if (!noErr) {
            EXPECT_TRUE(screenHas(s.program.shots[0].rows, "MCM1.LOG"));
            EXPECT_TRUE(screenHas(s.program.shots[0].rows, "has a length of 0 bytes."));
            EXPECT_TRUE(screenHas(s.program.shots[1].rows, "NONE.LOG"));
        }
        EXPECT_EQ(s.program.shots[boxes].title, "MCMAIL and RA2 logfiles at a glance ;)");
        // The collection exists even when nothing was read; it is empty, not null.
        EXPECT_TRUE(s.entries->empty());
    }
}

// The box for a log names it in its first line, its middle cut out when the path is longer
// than the line, and says in the second why it could not be read.
TEST(ShowLogs, ALogsBoxNamesItInOneLineAndSaysWhyItCouldNotBeRead) {
    // How the path of the log is prepared. With nothing, the directories above it exist but the
    // file does not, so the error concerns the log itself.
    enum class Make { emptyFile, nothing, directory, unreadableFile };
    struct Case {
        const char* what;
        Make make;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"empty", Make::emptyFile, "has a length of 0 bytes."},
        {"missing", Make::nothing, std::strerror(ENOENT)},
        {"a directory", Make::directory, std::strerror(EISDIR)},
        {"not readable", Make::unreadableFile, std::strerror(EACCES)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSite s;
        s.maxNodes = 1;
        // Far longer than a line of the box, however short the temporary directory.
        const std::string deep = s.dir / (std::string(40, 'd') + "/" + std::string(40, 'e'));
        std::filesystem::create_directories(deep);
        const std::string path = deep + "/MCM1.LOG";
        // write() takes names below the temporary directory, so the directory's own path is cut
        // off the front of the full one.
        if (c.make == Make::emptyFile) s.dir.write(path.substr(s.dir.path().size()), "");
        if (c.make == Make::directory) std::filesystem::create_directories(path);
        if (c.make == Make::unreadableFile)
            s.dir.write(path.substr(s.dir.path().size()), "+ 10:00:20  Serial: CONNECT 1\r\n");
        // Root may read every file: the open is refused as a permission check would.
        std::optional<platform::ScopedFault> denied;
        // The fault refuses the opening of this one path and leaves other files alone. It ends
        // with the iteration, and before path does, to which its condition holds a reference.
        if (c.make == Make::unreadableFile)
            denied.emplace(
                platform::FileOp::openFile, [&](std::string_view p) { return p == path; }, EACCES);
        s.mcm[0] = path;
        s.backend.pushIdle(1);
        s.backend.pushKey(tv::kbEnter);
        s.backend.pushIdle(1);
        s.backend.pushKey(tv::kbEsc);
        s.run();

        ASSERT_EQ(s.program.shots.size(), 2u);
        EXPECT_EQ(s.program.shots[0].title, "Error");
        const std::vector<std::string>& rows = s.program.shots[0].rows;
        // The search starts from the reason, whose text is known. The shortened name is then
        // expected in the row directly above it.
        const ScreenPos why = findOnScreen(rows, c.why);
        ASSERT_TRUE(why.found()) << s.program.shotTexts()[0];
        expectShortenedPath(boxLine(s.program.shots[0], why.y - 1), path);
        EXPECT_EQ(s.program.shots[1].title, "MCMAIL and RA2 logfiles at a glance ;)");
    }
}

// The logs are read side by side, but the boxes and progress windows come one log after
// the other: each box after the window of the log before it and before the next one's.
TEST(ShowLogs, BoxesAndProgressWindowsComeInTheOrderOfTheLogs) {
    // Five logs in the order McMail 1 to 3, then RemoteAccess 1 and 2. The second and the fourth
    // cannot be read, so boxes and windows have to alternate: window, box, window, box, window.
    ShowSite s;
    s.maxNodes = 3;
    // Nodes 1 and 3 get the same text and thus calls with the same date and time. Both are kept:
    // with the one call of RA2.LOG they make the three entries counted at the end.
    const std::string calls = logtest::joinCrLf({
        "+ 09:00:00  McMail coming up (17 Jun 1997)",
        "+ 10:00:20  Serial: CONNECT 33600",
        "+ 10:01:00  Hang up the line",
    });
    s.mcm[0] = s.dir.write("MCM1.LOG", calls);
    s.mcm[1] = s.dir.write("MCM2.LOG", "");
    s.mcm[2] = s.dir.write("MCM3.LOG", calls);
    s.ra[0] = s.dir / "RA1.LOG";
    s.ra[1] = s.dir.write("RA2.LOG", "+ 10:00:20  Hans on-line at 2400\r\n");
    for (int box = 0; box < 2; ++box) {
        s.backend.pushIdle(1);
        s.backend.pushKey(tv::kbEnter);
    }
    s.backend.pushIdle(1);
    s.backend.pushKey(tv::kbEsc);
    s.run();

    EXPECT_EQ(s.backend.progress,
              (std::vector<std::string>{"Analyzing MCM Logfile 1", "Analyzing MCM Logfile 3",
                                        "Analyzing RA Logfile 2"}));
    ASSERT_EQ(s.program.shots.size(), 3u);
    EXPECT_TRUE(screenHas(s.program.shots[0].rows, "MCM2.LOG"));
    // One window before the first box shows that it waited for node 1 and came ahead of node 3,
    // even if node 3 was read sooner.
    EXPECT_EQ(s.progressShown[0], 1u);
    EXPECT_FALSE(screenHas(s.program.shots[0].rows, "Analyzing"));  // node 1's window is gone
    EXPECT_TRUE(screenHas(s.program.shots[1].rows, "RA1.LOG"));
    // The windows of nodes 1 and 3 have been shown by now, and that of RA2.LOG is still to come.
    EXPECT_EQ(s.progressShown[1], 2u);
    EXPECT_FALSE(screenHas(s.program.shots[1].rows, "Analyzing"));
    EXPECT_EQ(s.program.shots[2].title, "MCMAIL and RA2 logfiles at a glance ;)");
    EXPECT_EQ(s.entries->count(), 3u);
}

// The analysis runs on workers while this thread waits for them: the idle processing
// (the clock, the line windows) goes on while the progress windows show.
TEST(ShowLogs, IdleProcessingGoesOnWhileTheLogsAreAnalysed) {
    ShowSite s;
    s.mcm[0] = s.dir.write("MCM1.LOG", logtest::joinCrLf({
                                           "+ 09:00:00  McMail coming up (17 Jun 1997)",
                                           "+ 10:00:20  Serial: CONNECT 33600",
                                           "+ 10:01:00  Hang up the line",
                                       }));
    s.ra[1] = s.dir.write("RA2.LOG", "+ 10:00:20  Hans on-line at 2400\r\n");
    std::vector<std::string> analysing;  // the progress window's title at each idle pass
    // Looks for a progress window on the desktop at each idle pass. The one idle pass pushed below
    // is for the list; those during the analysis come from the waiting itself.
    s.program.onIdle = [&] {
        s.program.deskTop()->forEach([&](tv::TView* v) {
            if (const auto* w = dynamic_cast<uisupport::TProgressWindow*>(v))
                analysing.push_back(w->title);
        });
    };
    s.backend.pushIdle(1);
    s.backend.pushKey(tv::kbEsc);
    s.run();

    ASSERT_EQ(s.entries->count(), 2u);
    // Asks only whether each title was seen at least once, because the number of idle passes
    // depends on how long the workers take.
    EXPECT_NE(std::find(analysing.begin(), analysing.end(), "Analyzing MCM Logfile 1"),
              analysing.end());
    EXPECT_NE(std::find(analysing.begin(), analysing.end(), "Analyzing RA Logfile 2"),
              analysing.end());
}

// The parts of a dialog: its size, then the bounds of every view in it but the frame.
std::vector<tv::TRect> partsOf(const tv::TGroup& dialog) {
    // The size is stored as a rectangle from the origin, so two dialogs at different places on the
    // screen compare equal when they are laid out alike. The place is checked separately.
    std::vector<tv::TRect> parts = {tv::TRect(tv::TPoint{}, dialog.size)};
    dialog.forEachBackToFront([&](tv::TView* v) {
        if (dynamic_cast<tv::TFrame*>(v) == nullptr) parts.push_back(v->getBounds());
    });
    return parts;
}

// Sixty calls of one day, "Caller 0" to "Caller 59", a minute apart.
std::unique_ptr<logs::TLogEntryCollection> sixtyCalls() {
    auto entries = std::make_unique<logs::TLogEntryCollection>();
    for (int i = 0; i < 60; ++i) {
        auto e = std::make_unique<TLogEntry>(1, 1);
        e->Date = "17 Jun 97";
        char t[16];
        // The minutes are padded to two digits, so a text like "10:05:00" sorts before "10:10:00".
        // Its 8 characters and the closing zero fit the buffer.
        std::snprintf(t, sizeof t, "10:%02d:00", i);
        e->Time = t;
        e->Name = "Caller " + std::to_string(i);
        entries->Insert(std::move(e));
    }
    return entries;
}

// Opened on a tiny screen, the list follows the screen as it grows and shrinks: each time
// laid out, and centred, as if it had been opened at that size.
TEST(ShowLogs, TheListFollowsTheScreenWhenItChangesSize) {
    // The last size equals the first, so the list must find its way back to the tiny layout after
    // having been large.
    const std::vector<tv::TPoint> screens = {{40, 12}, {80, 25}, {80, 50}, {100, 30}, {40, 12}};
    ShowSite s(screens.front());
    // With entries already there and reRead not set, ShowLogs shows them as they are, so the test
    // needs no log files.
    s.entries = sixtyCalls();
    std::vector<std::vector<tv::TRect>> parts;
    std::vector<tv::TPoint> origins;
    // Replaces the recorder set by ShowSite, so focused and progressShown stay empty here. The
    // bounds are taken while the dialog is modal, since it no longer exists after run().
    s.program.onShot = [&](tv::TView& modal) {
        parts.push_back(partsOf(dynamic_cast<tv::TGroup&>(modal)));
        origins.push_back(modal.origin);
    };
    s.backend.pushIdle(1);
    // One idle pass follows each change of size, so shot i belongs to screens[i].
    for (size_t i = 1; i < screens.size(); ++i) {
        s.backend.pushResize(screens[i]);
        s.backend.pushIdle(1);
    }
    s.backend.pushKey(tv::kbEsc);
    s.run();

    ASSERT_EQ(s.program.shots.size(), screens.size());
    // The height less 12, held at 0: 12 gives 0, 25 gives 13, 50 gives 38 and 30 gives 18.
    const std::vector<int> rows = {0, 13, 38, 18, 0};
    for (size_t i = 0; i < screens.size(); ++i) {
        const tv::TPoint screen = screens[i];
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // The yardstick is a dialog made directly for this height. Its parts must agree with those
        // of the dialog that was resized step by step.
        auto opened = logs::makeLogListDialog(screen.y, s.entries.get(), 0);
        EXPECT_EQ(parts[i], partsOf(*opened));
        // The desktop is two rows lower than the screen, and the dialog is centred on it. For
        // 80x25 this gives (80 - 61) / 2 = 9 and (23 - 21) / 2 = 1; at 40 columns the difference
        // is negative and the dialog starts at 0.
        const tv::TPoint desk{screen.x, screen.y - 2};
        EXPECT_EQ(origins[i], (tv::TPoint{std::max(0, (desk.x - opened->size.x) / 2),
                                          std::max(0, (desk.y - opened->size.y) / 2)}));
        const std::vector<std::string>& shown = s.program.shots[i].rows;
        EXPECT_EQ(screenHas(shown, "Caller 0"), rows[i] > 0);
        if (rows[i] > 0) {
            // The list starts at "Caller 0", so with 13 rows the last one visible is "Caller 12"
            // and "Caller 13" must be missing.
            EXPECT_TRUE(screenHas(shown, "Caller " + std::to_string(rows[i] - 1)));
            EXPECT_FALSE(screenHas(shown, "Caller " + std::to_string(rows[i])));
        }
    }
}

TEST(ShowLogs, FiftyRowsShowThirtyEightListRows) {
    // 50 - 12 = 38 rows, which hold the callers 0 to 37.
    ShowSite s({80, 50});
    s.entries = sixtyCalls();
    s.backend.pushIdle(1);
    s.backend.pushKey(tv::kbEsc);
    s.run();
    ASSERT_EQ(s.program.shots.size(), 1u);
    EXPECT_TRUE(screenHas(s.program.shots[0].rows, "Caller 37"));
    EXPECT_FALSE(screenHas(s.program.shots[0].rows, "Caller 38"));
}

// Find in the list: each case types its steps into the list of five calls, one idle pass
// after each, and names the focus of every list shot and what every other shot showed.
// Steps: "^F" "^L" the keys, "cmF" "cmL" their commands, "\t" Tab, "\r" Enter, "\x1b" Esc,
// "Dn" Down;
// any other text is typed into the box and ended with Enter.
TEST(LogListFind, FocusesTheNextMatchingCallOrSaysNotFound) {
    // start is the entry focused when the list opens. listFocus begins with the shot taken before
    // the first step, so it has one element more than there are steps that end in the list.
    struct Case {
        const char* what;
        int start;
        std::vector<std::string> steps;
        std::vector<int> listFocus;
        std::vector<std::string> others;
    };
    const std::string ask = "Text to find : ";
    // The search begins below the focused call, wraps at the end and tries the focused call last.
    // From 0, "hans" finds 2; from 3 it passes 4 and wraps to 0; "meier" from 2 goes round and
    // ends at 2 again. Letters match in either case, accented ones too: the byte 0x9A typed finds
    // 0x81 in the name.
    const std::vector<Case> cases = {
        {"below the focused one, in any case", 0, {"^F", "hANS"}, {0, 2}, {ask}},
        {"wraps to the top", 3, {"^F", "HANS"}, {3, 0}, {ask}},
        {"the focused call comes last", 2, {"^F", "meier"}, {2, 2}, {ask}},
        {"upper-case umlaut finds lower", 0, {"^F", "M\x9ALLER"}, {0, 3}, {ask}},
        {"lower-case umlauts find upper", 0, {"^F", "\x84gid \x94l"}, {0, 4}, {ask}},
        {"every accented capital finds its small letter", 0, {"^F", "R\x90MY"}, {0, 1}, {ask}},
        {"not found", 1, {"^F", "Nobody", "\r"}, {1, 1}, {ask, "Not found."}},
        {"Ctrl+L repeats without asking", 0, {"^F", "hans", "^L", "^L"}, {0, 2, 0, 2}, {ask}},
        {"the last text is offered again", 0, {"^F", "hans", "^F", "\r"}, {0, 2, 0}, {ask, "hans"}},
        {"Ctrl+L before any text asks", 0, {"^L", "ulrike"}, {0, 1}, {ask}},
        {"an empty text and Esc cancel", 1, {"^F", "\r", "^L", "\x1b"}, {1, 1, 1}, {ask, ask}},
        {"the commands, a button focused", 0, {"\t", "cmF", "hans", "cmL"}, {0, 0, 2, 0}, {ask}},
        {"only the find keys pass a button", 0, {"\t", "Dn", "^F", "hans"}, {0, 0, 0, 2}, {ask}},
        {"kept while a call is viewed",
         0,
         {"^F", "hans", "\r", "\x1b", "^L"},
         {0, 2, 2, 0},
         {ask, "[MailIn] 17 Jun 97 10:02:00 Hans Meier "}},
    };
    // "Hans" occurs at 0 and 2, so repeated searches move between these two. The other names occur
    // once and show exactly which call was found.
    const char* names[] = {"Hans Mustermann", "Ulrike R\x82my", "Hans Meier", "J\x81rgen M\x81ller",
                           "\x8Egid \x99lmann"};
    for (const Case& c : cases) {
        ShowSite s;
        s.entries = std::make_unique<logs::TLogEntryCollection>();
        for (int i = 0; i < 5; ++i) {
            auto e = std::make_unique<TLogEntry>(1, 1);
            e->Date = "17 Jun 97";
            e->Time = "10:0" + std::to_string(i) + ":00";
            e->Name = names[i];
            e->Kind = logs::lkMailIn;
            s.entries->Insert(std::move(e));
        }
        s.lastSelection = c.start;
        s.backend.pushIdle(1);
        for (const std::string& step : c.steps) {
            // The steps are translated into events here. A step that is none of the known keys or
            // commands is taken as text, so a misspelt key name would be typed into the box.
            if (step == "^F" || step == "^L") {
                s.backend.pushKey(tv::ctrlKeyOf(step[1]));
            } else if (step == "cmF" || step == "cmL") {
                s.backend.pushEvent(
                    tv::TEvent::command(tv::evCommand, step == "cmF" ? uisupport::cmFindCall
                                                                     : uisupport::cmFindNextCall));
            } else if (step == "\t" || step == "\r" || step == "\x1b" || step == "Dn") {
                s.backend.pushKey(step == "\t"   ? tv::kbTab
                                  : step == "\r" ? tv::kbEnter
                                  : step == "Dn" ? tv::kbDown
                                                 : tv::kbEsc);
            } else {
                typeText(s.backend, step);
                s.backend.pushKey(tv::kbEnter);
            }
            // Gives each step its own shot, whether it leads to the list, to a box or to a call.
            s.backend.pushIdle(1);
        }
        // Closes the list after the last step; without it the list would stay open as the modal
        // view.
        s.backend.pushKey(tv::kbEsc);
        s.run();

        std::vector<int> listFocus;
        std::vector<std::string> others;
        for (size_t i = 0; i < s.program.shots.size(); ++i) {
            // A focus of 0 or more marks a shot of the list, and -1 a box or an entry view. The
            // shots are sorted into the two sequences by this, each in its own order.
            if (s.focused[i] >= 0) {
                listFocus.push_back(s.focused[i]);
                continue;
            }
            const size_t k = others.size();
            // The expected text is noted when the screen shows it, and the title of the box
            // otherwise. A failing comparison then names the box that really came, and a box
            // beyond the expected ones is noted by its title as well.
            others.push_back(k < c.others.size() && screenHas(s.program.shots[i].rows, c.others[k])
                                 ? c.others[k]
                                 : s.program.shots[i].title);
        }
        EXPECT_EQ(listFocus, c.listFocus) << c.what;
        EXPECT_EQ(others, c.others) << c.what;
    }
}

}  // namespace
