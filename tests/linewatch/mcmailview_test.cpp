// The mailer's side of a line in a window, headless: the screen image cell by
// cell, the centred texts at several view sizes, and the command keys.

#include "linewatch/mcmailview.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mcmail_site.h"
#include "platform/faultinjection.h"
#include "support/mcmailint_record.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/window.h"
#include "uisupport/helpcontexts.h"

namespace linewatch {
namespace {

// Both paths come from the site, so it has to be built first. Addresses typed without a zone, such
// as 240/5, are tried against main zone 2.
outbound::NodeSources pollSources(const McMailTestSite& s) {
    outbound::NodeSources sources;
    sources.mcMailTmpDir = s.site.mcmailDir;
    sources.mainZone = 2;
    return sources;
}

// Member order matters: the program is built on the backend, the node input reads the site's
// paths, and the poll settings refer to the node input. The window and view pointers do not own
// anything, since open() hands both objects over to the program and the window.
struct Ui {
    McMailTestSite s;
    tv::TMemoryBackend backend{tv::TPoint{100, 30}};
    RecordingProgram program{backend};
    // Neither nodelist nor MCMAIL.NOD: a typed address is taken as it stands.
    outbound::TNodeInput nodeInput{pollSources(s)};
    LinePoll linePoll{nodeInput, {s.dir / "OUT", 2}};
    tv::TWindow* window = nullptr;
    TMcMailView* view = nullptr;

    // A window around a view of the given size for the line, as a multiline window
    // holds it; call once the line's files are in place.
    TMcMailView* open(int line, tv::TPoint viewSize) {
        // The window is two cells larger each way to leave room for its frame, so a 78x11 view
        // sits at 1,1 in an 80x13 window.
        auto w = std::make_unique<tv::TWindow>(tv::TRect(0, 0, viewSize.x + 2, viewSize.y + 2),
                                               "Line", tv::wnNoNumber);
        // Post-processing lets this window see a key after the focused window has passed it on,
        // which the key test relies on when another window is in front.
        w->options |= tv::ofPostProcess;
        window = program.insertWindow(std::move(w));
        view = window->insert(std::make_unique<TMcMailView>(
            tv::TRect(1, 1, viewSize.x + 1, viewSize.y + 1), s.site, linePoll, line));
        return view;
    }
    // The cells are read from the backend, so a change in the view shows there only after both the
    // redraw and the flush.
    void show() {
        program.redraw();
        program.flushScreen();
    }
    tv::TCell cell(int x, int y) const {
        // Coordinates are relative to the view. An x equal to its width therefore reads the
        // window's frame, which the image test uses on purpose.
        const tv::TPoint p = view->makeGlobal({x, y});
        return backend.cell(p.x, p.y);
    }
    std::string viewRow(int y) const {
        std::string text;
        for (int x = 0; x < view->size.x; ++x)
            text += static_cast<char>(cell(x, y).ch);
        return text;
    }
    // Sends a key through the program as the event loop does; true when consumed.
    bool press(uint16_t keyCode) {
        // A handler marks an event as consumed by turning it into evNothing, and that is the only
        // sign checked here.
        tv::TEvent event = tv::TEvent::key(keyCode);
        program.handleEvent(event);
        return event.what == tv::evNothing;
    }
    // Alt+P with the keys for its two dialogs queued; true when consumed.
    bool poll(const std::vector<uint16_t>& keys) {
        // The dialogs run inside the Alt+P call, so their keys must be waiting in the backend
        // before it is sent.
        for (const uint16_t key : keys)
            backend.pushKey(key);
        return press(tv::kbAltP);
    }
    // Every regular file below the site's directory, relative to it.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(s.dir.path()))
            if (e.is_regular_file())
                names.push_back(std::filesystem::relative(e.path(), s.dir.path()).string());
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        // Empty directories do not show up in the result.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The names are not sorted, which is enough while the tests expect at most one file here.
    std::vector<std::string> semaphores() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(s.dir / "sem"))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST(TMcMailView, DrawsTheImageCellsWithTheirOwnAttributes) {
    struct Case {
        tv::TPoint size;
        size_t imageBytes;
    };
    // A full image is 78 * 11 cells of two bytes, 1716 in all. The other sizes cut it off or leave
    // space around it.
    const std::vector<Case> cases = {
        {{78, 11}, 1716},
        {{40, 5}, 1716},
        {{90, 13}, 1716},
        // Row 0 and one byte of row 1's first cell: that cell is blank.
        {{78, 3}, 157},
    };
    for (const Case& c : cases) {
        Ui ui;
        ui.s.dir.write("scr/MCMAIL1.SCR", patternImage(c.imageBytes));
        ui.open(1, c.size);
        ui.show();
        // Cells without image data are expected in the view's own first colour, not in an
        // attribute from the file.
        const uint8_t blank = ui.view->mapColor(1);
        for (int y = 0; y < c.size.y; ++y) {
            for (int x = 0; x < c.size.x; ++x) {
                // The image is always 78 cells wide, whatever the view's width. In the 40x5 view,
                // x 3 of row 1 is cell 81, so it shows 'D' with attribute 81.
                const size_t i = static_cast<size_t>(y * 78 + x);
                // A cell counts only when both its bytes are there. With 157 bytes, cell 77 ends
                // at byte 155 and is drawn, while cell 78 would need byte 157 and stays blank.
                const bool held = x < 78 && i * 2 + 1 < c.imageBytes;
                const tv::TCell got = ui.cell(x, y);
                EXPECT_EQ(got.ch, held ? 'A' + i % 26 : ' ')
                    << c.size.x << "x" << c.size.y << " at " << x << "," << y;
                EXPECT_EQ(got.attr, held ? i % 256 : blank)
                    << c.size.x << "x" << c.size.y << " at " << x << "," << y;
            }
        }
        // Nothing past the view: the frame's right edge has no image cells.
        for (int y = 0; y < c.size.y; ++y) {
            const uint8_t edge = ui.cell(c.size.x, y).ch;
            EXPECT_FALSE(edge >= 'A' && edge <= 'Z') << c.size.x << "x" << c.size.y << " row " << y;
        }
    }
}

TEST(TMcMailView, CentresTheSleepingWordOrTheInterfaceText) {
    struct Case {
        bool sleeping;
        tv::TPoint size;
        int row;
        std::string expected;  // the whole row
    };
    // The text is 12 characters and starts at half the spare width, rounded down: 33 for width 78,
    // 0 for width 13, -1 for width 10. Width 1 gives -6, so the one visible character is the
    // seventh, 'P'. The row is half the height, rounded down, so height 4 gives row 2.
    const std::vector<Case> cases = {
        {true, {78, 11}, 5, std::string(33, ' ') + "<<SLEEPING>>" + std::string(33, ' ')},
        {true, {13, 2}, 1, "<<SLEEPING>> "},
        // Wider than the view: both ends are cut.
        {true, {10, 3}, 1, "<SLEEPING>"},
        {true, {1, 1}, 0, "P"},
        {false, {78, 11}, 5, std::string(33, ' ') + "[BBS] Caller" + std::string(33, ' ')},
        {false, {20, 4}, 2, "    [BBS] Caller    "},
    };
    for (const Case& c : cases) {
        Ui ui;
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // 'C' and 'a' of the name would otherwise join the 03.
        ui.s.dir.write("mcmail/MCMAIL.INT", mcMailIntRecord("\x03"
                                                            "Caller"));
        // The interface record is present in every case, so the sleeping cases also show that the
        // mark wins over the text.
        if (c.sleeping) ui.s.dir.write("sem/MCMSLEEP.1", "");
        ui.open(1, c.size);
        ui.show();
        const std::string where = std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
        for (int y = 0; y < c.size.y; ++y)
            EXPECT_EQ(ui.viewRow(y), y == c.row ? c.expected : std::string(c.size.x, ' '))
                << where << " row " << y;
        EXPECT_EQ(ui.cell(0, 0).attr, ui.view->mapColor(1)) << where;
    }
}

TEST(TMcMailView, EmptyViewDrawsNothing) {
    Ui ui;
    // The mark gives the view a text to draw, so its absence from the screen comes from the empty
    // size.
    ui.s.dir.write("sem/MCMSLEEP.1", "");
    ui.open(1, {0, 0});
    ui.show();
    EXPECT_FALSE(ui.backend.contains("SLEEP"));
}

// The files change after the view is built, and Update() is what picks them up. A line with none
// of its files is inactive, while either a sleep mark or a screen image makes it active.
TEST(TMcMailView, UpdateFollowsTheLine) {
    Ui ui;
    ui.open(2, {78, 11});
    EXPECT_FALSE(ui.view->Active);
    ui.s.dir.write("sem/MCMSLEEP.2", "");
    ui.view->Update();
    ui.show();
    EXPECT_TRUE(ui.view->Active);
    EXPECT_TRUE(ui.view->Sleeping());
    EXPECT_TRUE(ui.backend.contains("<<SLEEPING>>"));

    // The mark goes before the image is checked, so the line stays active on the image alone and
    // the sleeping word must be gone.
    std::filesystem::remove(ui.s.sem("MCMSLEEP.2"));
    ui.s.dir.write("scr/MCMAIL2.SCR", patternImage(1716));
    ui.view->Update();
    ui.show();
    EXPECT_TRUE(ui.view->Active);
    EXPECT_FALSE(ui.backend.contains("<<SLEEPING>>"));
    EXPECT_EQ(ui.viewRow(0).substr(0, 4), "ABCD");
}

TEST(TMcMailView, FollowsTheWindowsSizeAndIsNeverSelected) {
    Ui ui;
    ui.open(1, {40, 5});
    // The new window is 62x12, and taking off the frame leaves 60x10 for the view.
    ui.window->changeBounds(tv::TRect(0, 0, 62, 12));
    EXPECT_EQ(ui.view->size, (tv::TPoint{60, 10}));
    EXPECT_NE(ui.window->current, ui.view);
    EXPECT_EQ(ui.view->getHelpCtx(), uisupport::hcMcMailView);
}

TEST(TMcMailView, KeysCreateTheirSemaphores) {
    struct Case {
        uint16_t key;
        int line;
        std::string file;
    };
    // The high byte is the scan code and the low byte the character, so 0x1F13 is the S key with
    // code 19, Ctrl+S. Plain s, n and b address all lines, while i, o, m, w and l name one line
    // with the decimal code of the lower-case letter: 'O' gives 111.
    const std::vector<Case> cases = {
        {0x1F13, 3, "MCMSCAN.3"},      // Ctrl+S
        {0x310E, 3, "MCMNET.3"},       // Ctrl+N
        {0x250B, 3, "MCMKILL.3"},      // Ctrl+K
        {0x3002, 3, "MCMROUTE.3"},     // Ctrl+B
        {0x1117, 3, "MCMWOH.3"},       // Ctrl+W
        {0x2D18, 3, "MCMEXT3.0"},      // Ctrl+X
        {0x2D18, 10, "MCMEXT10.0"},    // Ctrl+X
        {0x1F73, 3, "MCMSCAN.ALL"},    // s
        {0x1F53, 3, "MCMSCAN.ALL"},    // S
        {0x316E, 3, "MCMNET.ALL"},     // n
        {0x3042, 3, "MCMROUTE.ALL"},   // B
        {0x1769, 3, "MCMKEY3.105"},    // i
        {0x1749, 3, "MCMKEY3.105"},    // I
        {0x184F, 3, "MCMKEY3.111"},    // O
        {0x326D, 3, "MCMKEY3.109"},    // m
        {0x1157, 3, "MCMKEY3.119"},    // W
        {0x266C, 3, "MCMKEY3.108"},    // l
        {0x1769, 10, "MCMKEY10.105"},  // i
    };
    for (const Case& c : cases) {
        Ui ui;
        ui.open(c.line, {78, 11});
        // Another window has the focus: the key reaches the line after it.
        ui.program.insertWindow(
            std::make_unique<tv::TWindow>(tv::TRect(5, 5, 30, 15), "Other", tv::wnNoNumber));
        // Without this the test could pass simply because the line's own window had the focus.
        ASSERT_NE(ui.program.deskTop()->current, ui.window);
        EXPECT_TRUE(ui.press(c.key)) << c.file;
        // The whole directory is compared, so a key that made a second file would fail too.
        EXPECT_EQ(ui.semaphores(), std::vector<std::string>{c.file}) << std::hex << c.key;
        EXPECT_EQ(std::filesystem::file_size(ui.s.sem(c.file)), 0u) << c.file;
    }
}

TEST(TMcMailView, ACommandThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* what;
        uint16_t key;
        std::string file;
    };
    const Case cases[] = {
        {"Ctrl+S", tv::ctrlKeyOf('S'), "MCMSCAN.3"},
        {"a letter", 'i', "MCMKEY3.105"},
        {"Ctrl+H", tv::ctrlKeyOf('H'), "MCMHOLD.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ui ui;
        // The directory is changed before open(), because that is where the view is given the
        // site.
        ui.s.site.semaDir = ui.s.dir / "gone/";  // a mailer directory that is not there
        ui.open(3, {78, 11});
        // The idle turn comes first so that the error box is on screen to be recorded before Enter
        // closes it.
        ui.backend.pushIdle(1);
        ui.backend.pushKey(tv::kbEnter);  // the error box
        EXPECT_TRUE(ui.press(c.key));
        ASSERT_FALSE(ui.program.shots.empty());
        // The path differs from run to run, so the message may break across rows anywhere and is
        // matched with wrapping allowed.
        const std::string failure =
            "cannot write " + ui.s.dir / ("gone/" + c.file) + ": " + std::strerror(ENOENT);
        EXPECT_TRUE(screenShowsWrapped(ui.program.shots.back().rows, failure)) << failure;
    }
}

TEST(TMcMailView, OtherKeysPassOn) {
    // x, Enter, Backspace, Ctrl+C, F1.
    for (const uint16_t key : {0x2D78, 0x1C0D, 0x0E08, 0x2E03, 0x3B00}) {
        Ui ui;
        ui.open(3, {78, 11});
        // The key goes straight to the view, so nothing else in the program can consume it and
        // hide what the view did.
        tv::TEvent event = tv::TEvent::key(key);
        ui.view->handleEvent(event);
        EXPECT_EQ(event.what, tv::evKeyDown) << std::hex << key;
        EXPECT_TRUE(ui.semaphores().empty()) << std::hex << key;
    }
}

TEST(TMcMailView, CtrlHWakesASleepingLineOrHoldsAnAwakeOne) {
    Ui ui;
    ui.s.dir.write("sem/MCMSLEEP.4", "");
    ui.s.dir.write("sem/MCMSLEEP.5", "");
    ui.open(4, {78, 11});
    EXPECT_TRUE(ui.press(0x2308));
    EXPECT_FALSE(ui.s.semExists("MCMSLEEP.4"));
    EXPECT_FALSE(ui.s.semExists("MCMHOLD.4"));

    EXPECT_TRUE(ui.press(0x2308));
    EXPECT_TRUE(ui.s.semExists("MCMHOLD.4"));
    EXPECT_TRUE(ui.s.semExists("MCMSLEEP.5"));
}

// Keys typed into the Node input box, then Enter.
std::vector<uint16_t> typed(const std::string& text) {
    // Each character becomes a key code with a zero scan code, so this suits plain text only.
    std::vector<uint16_t> keys(text.begin(), text.end());
    keys.push_back(tv::kbEnter);
    return keys;
}

// The left operand is taken by value and extended, so the caller's list stays unchanged.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TMcMailView, AltPCreatesTheFlowFileOfTheChosenFlavour) {
    struct Case {
        const char* node;
        std::vector<uint16_t> pollKeys;  // in the Poll Node dialog
        int line;
        std::string file;
        const char* base = "OUT";  // the outbound's own case rules the names made in it
    };
    const uint16_t altO = tv::altKeyOf('O');
    const std::vector<Case> cases = {
        {"240/5", {tv::kbEnter}, 3, "OUT/00f00005.ILO"},  // the preset: Immediate
        {"240/5", {'c', tv::kbEnter}, 3, "OUT/00f00005.CLO"},
        {"240/5", {'d', tv::kbEnter}, 3, "OUT/00f00005.DLO"},
        {"240/5", {'n', tv::kbEnter}, 3, "OUT/00f00005.FLO"},
        {"240/5", {'h', tv::kbEnter}, 3, "OUT/00f00005.HLO"},
        {"240/5", {'p', tv::kbEnter}, 3, "OUT/00f00005.PLO"},
        {"240/5", {'t', tv::kbEnter}, 10, "OUT/00f00005.P0a"},  // by the view's line
        {"240/5", {'t', altO, tv::kbBack, '1', '2', tv::kbEnter}, 3, "OUT/00f00005.P0c"},
        {"1:100/7.3", {'p', tv::kbEnter}, 3, "OUT.001/00640007.PNT/00000003.PLO"},
        {"240/5", {'t', tv::kbEnter}, 10, "out/00f00005.p0a", "out"},
        {"1:100/7.3", {'c', tv::kbEnter}, 3, "out.001/00640007.pnt/00000003.clo", "out"},
    };
    for (const Case& c : cases) {
        Ui ui;
        // The base set up by Ui is replaced here, since its letter case decides the case of the
        // names made below it.
        ui.linePoll.outbound.base = ui.s.dir / c.base;
        std::filesystem::create_directories(ui.s.dir / c.base);
        ui.open(c.line, {78, 11});
        EXPECT_TRUE(ui.poll(typed(c.node) + c.pollKeys)) << c.file;
        EXPECT_EQ(ui.files(), std::vector<std::string>{c.file});
        EXPECT_EQ(std::filesystem::file_size(ui.s.dir / c.file), 0u) << c.file;
    }
}

TEST(TMcMailView, AltPKeepsAnExistingFlowFileAsItIs) {
    Ui ui;
    // The file has the very flavour being polled and holds real entries, so truncating it, as the
    // semaphores are, would lose queued files.
    const std::string lines = "C:\\FILES\\NEWS.ZIP\r\n^C:\\MAIL\\0000ABCD.PKT\r\n";
    const std::string flow = ui.s.dir.write("OUT/00f00005.HLO", lines);
    ui.open(3, {78, 11});
    EXPECT_TRUE(ui.poll(typed("240/5") + std::vector<uint16_t>{'h', tv::kbEnter}));
    EXPECT_EQ(TempDir::read(flow), lines);
    EXPECT_EQ(ui.files(), std::vector<std::string>{"OUT/00f00005.HLO"});
}

TEST(TMcMailView, AltPCreatesNothingWhenCancelledOrWithoutAnOutbound) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        bool withOutbound;
    };
    const std::vector<Case> cases = {
        {"node input cancelled", {'5', tv::kbEsc}, true},
        {"no node typed", {tv::kbEnter}, true},
        {"poll dialog cancelled", typed("240/5") + std::vector<uint16_t>{'h', tv::kbEsc}, true},
        {"no OUTBOUND", typed("240/5") + std::vector<uint16_t>{'h', tv::kbEnter}, false},
    };
    for (const Case& c : cases) {
        Ui ui;
        // An empty base means that no outbound is configured. The OUT directory is still made, so
        // a file wrongly put there would be found.
        if (!c.withOutbound) ui.linePoll.outbound.base.clear();
        std::filesystem::create_directories(ui.s.dir / "OUT");
        ui.open(3, {78, 11});
        // Alt+P counts as consumed even when nothing comes of it, so it does not travel on to
        // other views.
        EXPECT_TRUE(ui.poll(c.keys)) << c.what;
        EXPECT_TRUE(ui.files().empty()) << c.what;
    }
}

TEST(TMcMailView, AltPSaysWhatCouldNotBeWrittenAndLeavesNothing) {
    using platform::FileOp;
    struct Case {
        const char* what;
        const char* node;
        bool withBase;
        FileOp op;
        const char* faulted;  // a name within the fault's path
        std::string message;  // {DIR} stands for the site's directory
    };
    const std::string denied = std::strerror(EACCES);
    // The first case matches no path with its fault: the directory is really absent, hence ENOENT.
    // The other two are refused with EACCES at the named step.
    const std::vector<Case> cases = {
        {"no outbound", "240/5", false, FileOp::openFile, "nothing",
         "cannot open the outbound {DIR}OUT: " + std::string(std::strerror(ENOENT))},
        {"the flow file", "240/5", true, FileOp::openFile, "00f00005.HLO",
         "cannot write {DIR}OUT/00f00005.HLO: " + denied},
        {"the point directory", "1:100/7.3", true, FileOp::makeDirectory, ".PNT",
         "cannot make {DIR}OUT.001/00640007.PNT/: " + denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ui ui;
        if (c.withBase) std::filesystem::create_directories(ui.s.dir / "OUT");
        const auto before = ui.files();
        ui.open(3, {78, 11});
        platform::ScopedFault fault(
            c.op, [&](std::string_view p) { return p.find(c.faulted) != p.npos; }, EACCES);
        for (const uint16_t key : typed(c.node) + std::vector<uint16_t>{'h', tv::kbEnter})
            ui.backend.pushKey(key);
        // Each idle turn gives one recorded screen, the first with the top of the box and the
        // second after scrolling to its end. Enter has to come last because it closes the box.
        ui.backend.pushIdle(1);  // the error box, from its top
        ui.backend.pushKey(tv::kbCtrlPgDn);
        ui.backend.pushIdle(1);  // and scrolled to its end, should a long path make it scroll
        ui.backend.pushKey(tv::kbEnter);
        EXPECT_TRUE(ui.press(tv::kbAltP));
        std::string message = c.message;
        // The 5 is the length of the placeholder, which each message holds exactly once.
        message.replace(message.find("{DIR}"), 5, ui.s.dir.path());
        const auto& shots = ui.program.shots;
        ASSERT_GE(shots.size(), 2u);
        // What failed at the top, why at the end; a short path shows both at once.
        constexpr size_t kEnd = 40;  // fewer than three rows of the box hold
        // The last two shots are the top and the end of the box, in that order. Taking the tail
        // below needs a message of at least 40 characters, which all three are.
        EXPECT_TRUE(screenShowsWrapped(shots[shots.size() - 2].rows, message.substr(0, kEnd)))
            << message;
        EXPECT_TRUE(screenShowsWrapped(shots.back().rows, message.substr(message.size() - kEnd)))
            << message;
        EXPECT_EQ(ui.files(), before);
        // The listing above holds only regular files, so a leftover directory needs its own check.
        // A failure at the point directory must not leave the zone's directory behind.
        EXPECT_FALSE(std::filesystem::exists(ui.s.dir / "OUT.001"));
    }
}

TEST(TMcMailView, AltPMakesAFlowFileTheMailerOfTheGroupCanWrite) {
    Ui ui;
    std::filesystem::create_directories(ui.s.dir / "OUT");
    ::chmod((ui.s.dir / "OUT").c_str(), 0775);
    // This mask would normally strip group write from a new file and leave 0644. The expected 0664
    // therefore shows that the mode follows the group-writable directory. The mask is
    // process-wide, so it is restored right after the poll.
    const mode_t saved = ::umask(022);
    ui.open(3, {78, 11});
    ui.poll(typed("240/5") + std::vector<uint16_t>{'p', tv::kbEnter});
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat((ui.s.dir / "OUT/00f00005.PLO").c_str(), &st), 0);
    // The mask 0777 drops the file type bits from st_mode, leaving just the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

}  // namespace
}  // namespace linewatch
