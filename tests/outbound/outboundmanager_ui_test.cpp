// The Outbound Manager run headless: its rows, its two states, the keys of its list
// and what leaving a directory list does with the marked entries.

#include "outbound/outboundmanager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

#include "outbound/nodeinput.h"
#include "outbound/outboundlistbox.h"
#include "platform/clock.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "support/temp_dir.h"
#include "tv/core/keys.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"

namespace outbound {
namespace {

using namespace tv;
namespace fs = std::filesystem;

// Noon keeps the stamp in the middle of the intended day, and tm_isdst of -1 lets mktime find out
// about summer time. ASSERT_EQ needs a void function and leaves only this helper when it fails, so
// the calling test runs on.
void setLocalTime(const std::string& path, int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    const timespec when{std::mktime(&t), 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The main zone stands in for a zone left out of a typed address: the readdress case types 1/9 and
// expects 2:1/9.0.
NodeSources zoneTwoSources() {
    NodeSources sources;
    sources.mainZone = 2;
    return sources;
}

// An outbound of three zones, and the window over it.
struct OutboundRun {
    // The files are chosen for their rows. 1024 and 1025 bytes lie on either side of the step from
    // b to K, and the four names in OUT cover packet, attach and request. The base OUT holds main
    // zone 2, while OUT.001 and OUT.003 hold zones 1 and 3.
    OutboundRun() : program(backend), nodeInput(zoneTwoSources()) {
        site.base = tmp / "OUT";
        site.mainZone = 2;
        tmp.write("OUT/00010002.CUT", std::string(1024, 'p'));
        tmp.write("OUT/00010003.OUT", std::string(1025, 'p'));
        tmp.write("OUT/00010004.HLO", "");
        tmp.write("OUT/00010005.REQ", "FILES\r\n");
        tmp.write("OUT.003/00030004.FLO", "");
        tmp.write("OUT.001/00010001.OUT", "x");
        program.recordBroadcasts(uisupport::cmViewPkt);
    }

    // The window built but not run: keys go straight to its list.
    TOutboundListBox& list() {
        // The window is built on the first call and kept, so a test can still add files before it
        // first touches the list.
        if (!dialog) dialog = makeOutboundManager(program, site, nodeInput, &list_);
        return *list_;
    }
    // A box opened by the key runs inside handleEvent and takes its answer from the backend's
    // queue. Those answers must be pushed before press is called, or the box finds none.
    void press(uint16_t key) {
        TEvent event = TEvent::key(key);
        list().handleEvent(event);
    }
    // Opens the zone in row item of the zone list.
    void openZone(int item) {
        // Item is a row, not a zone number: rows 0, 1 and 2 are zones 1, 2 and 3, so openZone(1)
        // opens zone 2. The zone list must be showing.
        list().focusItem(item);
        press(kbEnter);
    }
    std::vector<std::string> rows() {
        std::vector<std::string> texts;
        for (int i = 0; i < list().range; ++i)
            texts.push_back(list().getText(i, 48));
        return texts;
    }
    std::vector<std::string> boxTexts() const { return program.shotTexts(); }
    // The paths sent to the packet viewer, as the application would receive them.
    const std::vector<std::string>& viewed() const {
        // Holds texts only because the constructor asked the program to record this command.
        return program.broadcastTexts(uisupport::cmViewPkt);
    }
    bool present(const std::string& name) const { return fs::exists(tmp / name); }
    // The row of the entry of that file name, -1 when it is not listed.
    int rowOf(const std::string& name) {
        // files() is null while the zones are listed, so the loop does not start and the result is
        // -1. Rows and entries share one index with \"..\" at 0, so a real file is found at 1 or
        // above.
        for (int i = 0; list().files() && i < list().range; ++i)
            if (list().files()->at(static_cast<size_t>(i)).Name == name) return i;
        return -1;
    }

    // Members are built in this order and destroyed in reverse: the program needs the backend, and
    // the dialog goes before the program, the backend and the directory.
    TempDir tmp;
    TMemoryBackend backend;
    RecordingProgram program;
    OutboundSite site;
    TNodeInput nodeInput;
    std::unique_ptr<TDialog> dialog;
    // Points into the dialog, which owns the list. It is set by makeOutboundManager and valid only
    // as long as the dialog lives.
    TOutboundListBox* list_ = nullptr;
};

// For tests with one run each. The table tests make an OutboundRun per case instead, so that no
// case sees files changed by another.
class OutboundManagerTest : public ::testing::Test, public OutboundRun {};

TEST(OutboundRowTexts, SizesStepUpOnlyAbove1024AndDatesNameTheMonth) {
    // A unit is kept up to and including 1024 of it: 1048576 bytes are 1024K, and 1049600 bytes,
    // which are 1025K, become 1M. G is the last step, so 5 << 40 bytes stay 5120G. That shift
    // needs the 64-bit type.
    const std::vector<std::pair<int64_t, std::string>> sizes = {
        {0, "     0b"},       {1024, "  1024b"},    {1025, "     1K"},
        {1048576, "  1024K"}, {1049600, "     1M"}, {int64_t{5} << 40, "  5120G"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(sizeText(bytes), text) << bytes;
    platform::LocalDateTime march{1999, 3, 5, 14, 30, 0, 0};
    platform::LocalDateTime december{2024, 12, 31, 0, 0, 0, 0};
    EXPECT_EQ(dateText(platform::packDosTime(march)), "05-Mar-99");
    EXPECT_EQ(dateText(platform::packDosTime(december)), "31-Dec-24");
    EXPECT_EQ(dateText(0),
              "00-???"
              "-80");
    // Months 13 to 15 fit the packed form but name no month.
    EXPECT_EQ(dateText((uint32_t{13} << 21) | (uint32_t{1} << 16)),
              "01-???"
              "-80");
}

TEST_F(OutboundManagerTest, ZonesAreListedInOrderAndTheFocusReturnsToTheZoneLeft) {
    EXPECT_EQ(rows(), (std::vector<std::string>{"Outbound 1", "Outbound 2", "Outbound 3"}));
    EXPECT_FALSE(list().ShowingFiles());
    // CurrentDir ends in a slash in both states. Over the zones it is the base itself.
    EXPECT_EQ(list().CurrentDir, site.base + "/");

    openZone(2);
    ASSERT_TRUE(list().ShowingFiles());
    EXPECT_EQ(list().CurrentDir, tmp / "OUT.003/");
    EXPECT_EQ(list().focused, 0);
    EXPECT_EQ(rows().at(0), " ..");
    // The navigation row and the one flow file of zone 3.
    EXPECT_EQ(rows().size(), 2u);

    press(kbEnter);
    EXPECT_FALSE(list().ShowingFiles());
    // Row 2 is the zone just left. A list that merely reset itself would focus row 0.
    EXPECT_EQ(list().focused, 2);
    EXPECT_EQ(rows().size(), 3u);

    // The space bar selects as Enter does.
    list().focusItem(0);
    press(kbSpace);
    ASSERT_TRUE(list().ShowingFiles());
    EXPECT_EQ(rows().at(1).substr(0, 20), " 1:1/1.0            ");
    // Nothing was marked, so going in and out of directories asked no question.
    EXPECT_TRUE(boxTexts().empty());
}

// The status line and F1 follow what the list shows: the zones' keys or a zone's files'.
TEST_F(OutboundManagerTest, TheHelpContextIsTheZonesOrTheFilesAsTheListShows) {
    // Called for its effect: the dialog is null until list() has built it.
    list();
    EXPECT_EQ(dialog->getHelpCtx(), uisupport::hcOutboundManager);
    openZone(1);
    EXPECT_EQ(dialog->getHelpCtx(), uisupport::hcOutboundFiles);
    press(kbEnter);  // ".." back to the zones
    EXPECT_EQ(dialog->getHelpCtx(), uisupport::hcOutboundManager);
}

TEST_F(OutboundManagerTest, DirectoryRowsShowMarkAddressKindSizeAndDate) {
    setLocalTime(tmp / "OUT/00010002.CUT", 1999, 3, 5);
    setLocalTime(tmp / "OUT/00010003.OUT", 2024, 12, 31);
    setLocalTime(tmp / "OUT/00010004.HLO", 2001, 7, 9);
    openZone(1);
    // The request's file is gone before it is first shown: no size, no date.
    fs::remove(tmp / "OUT/00010005.REQ");
    // Row 1 is 00010002.CUT. Del leaves the focus where it is, which is why a second Del below
    // takes the same mark off again.
    list().focusItem(1);
    press(kbDel);
    // Column 0 holds the mark, the address starts at 1, the kind at 20, the size at 27 and the
    // date at 36. Size and date are read when a row is first shown, so the removed request still
    // has its row but shows 0b and the date of a zero stamp.
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          " ..",
                          "*2:1/2.0            Pkt  C   1024b  05-Mar-99",
                          " 2:1/3.0            Pkt  N      1K  31-Dec-24",
                          " 2:1/4.0            Att  H      0b  09-Jul-01",
                          " 2:1/5.0            FReq        0b  00-???"
                          "-80",
                      }));
    press(kbDel);
    EXPECT_EQ(rows().at(1).substr(0, 1), " ");
    // The navigation entry takes no mark.
    list().focusItem(0);
    press(kbDel);
    EXPECT_EQ(rows().at(0), " ..");
}

TEST_F(OutboundManagerTest, LeavingWithMarkedEntriesAsksAndOnlyOkDeletes) {
    struct Case {
        bool closeWindow;  // else back with ".."
        uint16_t answer;
        bool deleted;
    };
    // Both ways of leaving are tried with both answers, as each has to ask the question.
    for (const Case c : {Case{false, kbEsc, false}, Case{false, kbEnter, true},
                         Case{true, kbEsc, false}, Case{true, kbEnter, true}}) {
        // An earlier case may have deleted the packet, and the shots of all cases gather in one
        // program. Both are reset so that each case is judged alone.
        tmp.write("OUT/00010002.CUT", "p");
        program.shots.clear();
        // Open zone 2, mark the first file, leave.
        backend.pushIdle(1);
        // The focus starts on zone 1, so one Down reaches zone 2. In its directory the focus
        // starts on \"..\", so the next Down reaches 00010002.CUT, which Del marks.
        backend.pushKey(kbDown);
        backend.pushKey(kbEnter);
        backend.pushKey(kbDown);
        backend.pushKey(kbDel);
        if (c.closeWindow) {
            backend.pushIdle(1);
            backend.pushKey(kbEsc);
        } else {
            backend.pushKey(kbUp);
            backend.pushKey(kbEnter);
        }
        backend.pushIdle(1);
        backend.pushKey(c.answer);
        // Going back by \"..\" leaves the window open over the zones, so it takes an Esc to end
        // the run. When closing, no further key is queued: even a declined question must let the
        // window go.
        if (!c.closeWindow) {
            backend.pushIdle(1);
            backend.pushKey(kbEsc);
        }
        OpenOutboundManager(program, site, nodeInput);
        const std::vector<std::string> texts = boxTexts();
        const bool asked = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("Delete all marked files ?") != std::string::npos;
        });
        EXPECT_TRUE(asked) << c.closeWindow << c.answer;
        EXPECT_EQ(present("OUT/00010002.CUT"), !c.deleted) << c.closeWindow << c.answer;
        EXPECT_TRUE(present("OUT/00010003.OUT"));
        // No modal view may still be running once the call has returned.
        EXPECT_EQ(program.modalViews(), 0);
    }
}

TEST_F(OutboundManagerTest, CtrlDelWithNothingMarkedSaysSoAndWithMarksDeletes) {
    openZone(1);
    // The Enter that closes the message is queued first, because press returns only after the box
    // has closed.
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    press(kbCtrlDel);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("No file marked !"), std::string::npos);
    EXPECT_EQ(rows().size(), 5u);

    // The request is the last row on purpose. Once it is gone, the focus at 4 would lie past a
    // range of 4 and has to move back.
    list().focusItem(4);
    press(kbDel);
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    press(kbCtrlDel);
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_FALSE(present("OUT/00010005.REQ"));
    EXPECT_LT(list().focused, list().range);
}

TEST_F(OutboundManagerTest, AQuitRequestWithMarkedEntriesAsksNothingAndDeletesNothing) {
    backend.pushIdle(1);
    backend.pushKey(kbDown);
    backend.pushKey(kbEnter);
    backend.pushKey(kbDown);
    backend.pushKey(kbDel);
    // The quit waits until the mark is seen on the screen, so it is certain to arrive while an
    // entry is marked.
    program.onIdle = [this] {
        if (backend.contains("*2:1/2.0")) backend.requestQuit();
    };
    backend.pushIdle(1);
    backend.pushKey(kbEnter);  // would answer a question
    OpenOutboundManager(program, site, nodeInput);
    for (const std::string& text : boxTexts())
        EXPECT_EQ(text.find("Delete all marked files ?"), std::string::npos);
    // Not even drawn for a moment.
    EXPECT_FALSE(backend.contains("Delete all marked files ?"));
    EXPECT_TRUE(present("OUT/00010002.CUT"));
    EXPECT_EQ(program.modalViews(), 0);
}

TEST_F(OutboundManagerTest, CtrlEnterSendsTheViewerTheEntryPathAndReadsItsSizeAgain) {
    openZone(1);
    list().focusItem(2);
    // This shows the size once, as 1025 bytes. A row that kept it would still say 1K after the
    // file is rewritten below.
    EXPECT_EQ(rows().at(2).substr(27, 7), "     1K");
    press(kbCtrlEnter);
    // Row 0 is \"..\", which has no path to view, so the count stays at one.
    list().focusItem(0);
    press(kbCtrlEnter);
    ASSERT_EQ(viewed().size(), 1u);
    EXPECT_EQ(viewed()[0], tmp / "OUT/00010003.OUT");

    // The file shrinks from 1025 to 10 bytes behind the list's back. Viewing it again has to bring
    // the row up to date.
    tmp.write("OUT/00010003.OUT", std::string(10, 'p'));
    list().focusItem(2);
    press(kbCtrlEnter);
    EXPECT_EQ(rows().at(2).substr(27, 7), "    10b");
    EXPECT_EQ(viewed().size(), 2u);

    // The zone list has no file to view.
    list().focusItem(0);
    // Enter on \"..\" returns to the zones, where row 1 is zone 2 and not a file.
    press(kbEnter);
    list().focusItem(1);
    press(kbCtrlEnter);
    EXPECT_EQ(viewed().size(), 2u);
}

TEST(OutboundManagerActions, FlavourChangeAndNewAddressUpdateTheRowOrDropTheEntry) {
    struct Case {
        const char* name;
        const char* file;  // the entry acted on
        uint16_t action;
        std::vector<uint16_t> keys;  // answers, an idle pass before each
        std::string row;             // the entry's row afterwards; empty: it left the list
        const char* result;          // on disk afterwards
    };
    // Plain characters serve as their own key codes. The cast to uint8_t keeps a char above 127
    // from being sign-extended, and Enter closes the input.
    auto typed = [](const std::string& text) {
        std::vector<uint16_t> keys;
        for (const char c : text)
            keys.push_back(static_cast<uint8_t>(c));
        keys.push_back(kbEnter);
        return keys;
    };
    // The flavours are listed as Immediate, Crash, Direct, Normal, Hold, so C to H is three rows
    // down. The entry keeps its row while its file stays in this zone's directory, and leaves the
    // list when it is merged into another file or moved to another zone.
    const std::vector<Case> cases = {
        // Crash to Hold, three rows down in the flavours.
        {"packet to hold",
         "00010002.CUT",
         kbAltC,
         {kbDown, kbDown, kbDown, kbEnter},
         " 2:1/2.0            Pkt  H",
         "OUT/00010002.HUT"},
        // Hold to Crash, into the crash flow file there: merged after the question.
        {"flow file merged",
         "00010004.HLO",
         kbAltC,
         {kbUp, kbUp, kbUp, kbEnter, kbEnter},
         "",
         "OUT/00010004.CLO"},
        {"packet readdressed", "00010003.OUT", kbAltR, typed("1/9"), " 2:1/9.0            Pkt  N",
         "OUT/00010009.OUT"},
        {"request to zone 3", "00010005.REQ", kbAltR, typed("3:4/5"), "", "OUT.003/00040005.REQ"},
    };
    for (const Case& c : cases) {
        OutboundRun r;
        // The target of the merge case. It has to exist before the zone is opened, or the
        // directory scan would not count it in the range.
        r.tmp.write("OUT/00010004.CLO", "x\r\n");
        r.openZone(1);
        const int before = r.list().range;
        const int row = r.rowOf(c.file);
        // Rejects both -1, not listed, and 0, the navigation row.
        ASSERT_GT(row, 0) << c.name;
        r.list().focusItem(row);
        for (const uint16_t key : c.keys) {
            r.backend.pushIdle(1);
            r.backend.pushKey(key);
        }
        r.press(c.action);
        EXPECT_EQ(r.program.modalViews(), 0) << c.name;
        EXPECT_FALSE(r.present(std::string("OUT/") + c.file)) << c.name;
        EXPECT_TRUE(r.present(c.result)) << c.name;
        if (c.row.empty()) {
            EXPECT_EQ(r.list().range, before - 1) << c.name;
        } else {
            EXPECT_EQ(r.list().range, before) << c.name;
            // The row is checked at its old index: 2:1/3.0 turned into 2:1/9.0 is not sorted in
            // again behind 2:1/5.0.
            EXPECT_EQ(r.rows().at(static_cast<size_t>(row)).substr(0, c.row.size()), c.row)
                << c.name;
        }
    }
}

// A packet for a in zone 2, in its point directory for a point.
void writePacket(const OutboundRun& r, const NodeAddress& a) {
    // For 2:1/2.3 the directory is 00010002.PNT, named after the node with its point set to 0.
    // Everything goes below OUT, so a must be an address in zone 2.
    const std::string pointDir = a.Point != 0 ? FlowBaseName({2, a.Net, a.Node, 0}) + ".PNT/" : "";
    r.tmp.write("OUT/" + pointDir + FlowBaseName(a) + ".OUT", "");
}

TEST_F(OutboundManagerTest, HomeAndEndGoToTheFirstAndTheLastRowOfTheWholeZone) {
    // Two pages and more: nodes 2:1/10 to 2:1/49 beside the four of the run.
    for (uint16_t node = 10; node < 50; ++node)
        writePacket(*this, {2, 1, node, 0});
    openZone(1);
    // Makes sure that the list is long enough for the jumps to differ from moves within a page.
    // There are 45 rows: \"..\", the four files of the run and the 40 added here.
    ASSERT_GT(list().range, 2 * list().pageSize());
    list().focusItem(list().pageSize() + 3);
    press(kbEnd);
    EXPECT_EQ(list().focused, list().range - 1);
    EXPECT_EQ(rows().at(static_cast<size_t>(list().focused)).substr(0, 9), " 2:1/49.0");
    press(kbHome);
    EXPECT_EQ(list().focused, 0);
    // The view has to scroll back too, not only the focus.
    EXPECT_EQ(list().topItem, 0);
}

// Rows of zone 2 with them: .., 2:1/2.0, 2:1/2.3, 2:1/3.0, 2:1/4.0, 2:1/5.0, 2:1/20.0,
// 2:12/1.0, 2:120/5.0.
void writeTypeAheadNodes(const OutboundRun& r) {
    // Nets 1, 12 and 120 and nodes 2 and 20 begin alike, so only a further character tells them
    // apart.
    for (const NodeAddress& a : {NodeAddress{2, 1, 2, 3}, NodeAddress{2, 1, 20, 0},
                                 NodeAddress{2, 12, 1, 0}, NodeAddress{2, 120, 5, 0}})
        writePacket(r, a);
}

struct TimedKey {
    uint16_t code;
    int32_t ms;
};

// The characters of text typed 10 ms apart from ms on.
std::vector<TimedKey> typedAt(std::string_view text, int32_t ms) {
    // Each key carries the time the test clock shows when it is pressed.
    std::vector<TimedKey> keys;
    for (const char c : text) {
        keys.push_back({static_cast<uint8_t>(c), ms});
        ms += 10;
    }
    return keys;
}

std::vector<TimedKey> operator+(std::vector<TimedKey> a, const std::vector<TimedKey>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(OutboundManagerTypeAhead, TheTypedStartOfAnAddressFocusesTheFirstRowWithIt) {
    struct Case {
        const char* name;
        int startRow;
        std::vector<TimedKey> keys;
        const char* focused;  // address of the focused row afterwards
    };
    // A key exactly 1000 ms after the last one still extends the text: 2:1 ends at 20, and 2 at
    // 1020 makes 2:12. At 1001 ms, from 30 to 1031, the text starts anew. Down ends it at once, so
    // the 2 after it finds 2:1/2.0. Text that matches nothing leaves the focus on the last match,
    // so 2:1/49. stops at 2:1/4.0.
    const std::vector<Case> cases = {
        {"net", 0, typedAt("2:12", 0), "2:12/1.0"},
        {"longer net", 0, typedAt("2:120", 0), "2:120/5.0"},
        {"point", 0, typedAt("2:1/2.3", 0), "2:1/2.3"},
        {"first row, above the focus", 8, typedAt("2:1/2", 0), "2:1/2.0"},
        {"a second apart", 0, typedAt("2:1", 0) + typedAt("2", 1020), "2:12/1.0"},
        {"longer pause", 0, typedAt("2:12", 0) + typedAt("2:1/4", 1031), "2:1/4.0"},
        {"another key between", 5,
         typedAt("2:1", 0) + std::vector<TimedKey>{{kbDown, 30}} + typedAt("2", 40), "2:1/2.0"},
        {"no row starts so", 6, typedAt("2:1/49.", 0), "2:1/4.0"},
        {"nothing found at once", 6, typedAt("3", 0), "2:1/20.0"},
    };
    for (const Case& c : cases) {
        OutboundRun r;
        writeTypeAheadNodes(r);
        r.openZone(1);
        int32_t now = 0;
        // The list's clock moves only when the test sets now, so the pauses are exact however
        // slowly the test runs.
        r.list().clock = [&now] { return now; };
        r.list().focusItem(c.startRow);
        for (const TimedKey& key : c.keys) {
            now = key.ms;
            r.press(key.code);
        }
        const TOutboundDir& files = *r.list().files();
        EXPECT_EQ(AddressText(files.at(static_cast<size_t>(r.list().focused)).Address), c.focused)
            << c.name;
    }
}

TEST_F(OutboundManagerTest, TypedAddressesAndEndReachTheListInTheOpenWindow) {
    writeTypeAheadNodes(*this);
    // With the clock standing still, the characters count as one text whatever time the event loop
    // takes.
    list().clock = [] { return 0; };
    for (const uint16_t key : {kbDown, kbEnter})
        backend.pushKey(key);
    for (const TimedKey& key : typedAt("2:12", 0))
        backend.pushKey(key.code);
    backend.pushKey(kbDel);
    backend.pushKey(kbEnd);
    backend.pushIdle(1);
    backend.pushKey(kbEsc);
    // Here the keys pass through the running window and not straight to the list. The fixture
    // keeps the dialog, so the list can be read after the run.
    program.deskTop()->execView(dialog);
    ASSERT_TRUE(list().ShowingFiles());
    // Net 12 is 000c in the file name. The mark proves that typing had reached this row before Del
    // was handled, since End then moved the focus away.
    EXPECT_EQ(rows().at(static_cast<size_t>(rowOf("000c0001.OUT"))).substr(0, 10), "*2:12/1.0 ");
    EXPECT_EQ(list().focused, list().range - 1);
}

}  // namespace
}  // namespace outbound
