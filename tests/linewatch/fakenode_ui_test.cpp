// The fake node's message boxes, headless: the faked logon toggle and the online
// messages to the fake node.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>

#include "fakenode_site.h"
#include "linewatch/fakenodeui.h"
#include "platform/faultinjection.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "tv/core/keys.h"

namespace linewatch {
namespace {

bool shows(const ModalShot& box, const std::string& text) {
    return screenHas(box.rows, text);
}

// The slash in front makes the whole file name match, so "RABUSY.5" does not also hit a longer
// name with that ending. The name is captured by value because the predicate is used after this
// call has returned.
platform::ScopedFault::PathPredicate named(std::string name) {
    return [name](std::string_view path) { return path.ends_with("/" + name); };
}

// One headless setup for each test: files, scripted input, program and node. Members are built in
// the order of their declaration, so the site comes first, because the node's paths are taken from
// it, and the backend comes before the program that uses it.
struct Ui {
    explicit Ui(uint16_t fakeNode, tv::TPoint screen = {80, 25})
        : backend(screen), program(backend), node(s.site(fakeNode)) {
        backend.idleLimit = 20;
        // The fake node's USERDOES at each shot.
        program.probeAtShot = [this, fakeNode] {
            const std::string path = s.sem("USERDOES." + std::to_string(fakeNode));
            return std::filesystem::exists(path) ? TempDir::read(path) : std::string("<none>");
        };
    }
    // One idle pass shows the box, then the key closes it.
    void closeNextBoxWith(uint16_t key) {
        backend.pushIdle(1);
        backend.pushKey(key);
    }
    // Every idle pass polls for a message, as the application does.
    void pollOnIdle() {
        // The box opens inside the idle call, and its own loop makes further idle calls. Polls
        // therefore go on while a message is shown, and the node has to refuse them.
        program.onIdle = [this] { ReadOnlineMessage(node, *program.deskTop()); };
    }

    FakeNodeTestSite s;
    tv::TMemoryBackend backend;
    RecordingProgram program;
    FakeNode node;
};

TEST(FakeLogonToggle, LogsOnAndOffWithOneBoxEach) {
    Ui ui(5);
    // The input is queued before the call, because the toggle returns only after its box has
    // closed.
    ui.closeNextBoxWith(tv::kbEnter);
    ToggleFakeLogon(ui.node, *ui.program.deskTop());
    EXPECT_TRUE(ui.node.fakedLogon());
    EXPECT_TRUE(ui.s.semExists("RABUSY.5"));
    ASSERT_EQ(ui.program.shots.size(), 1u);

    // Closing with Esc instead of Enter must make no difference: the logoff is already done, and
    // the box only reports it.
    ui.closeNextBoxWith(tv::kbEsc);
    ToggleFakeLogon(ui.node, *ui.program.deskTop());
    EXPECT_FALSE(ui.node.fakedLogon());
    EXPECT_FALSE(ui.s.semExists("RABUSY.5"));
    ASSERT_EQ(ui.program.shots.size(), 2u);

    const char* texts[2] = {"Node 5 logged on", "Node 5 logged off"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(texts[i]);
        const ModalShot& box = ui.program.shots[static_cast<size_t>(i)];
        EXPECT_EQ(box.bounds.width(), 40);
        EXPECT_EQ(box.bounds.height(), 9);
        const ScreenPos at = findOnScreen(box.rows, texts[i]);
        ASSERT_TRUE(at.found());
        // Centred in the box, which is centred on the screen.
        const int middle = at.x + static_cast<int>(std::string(texts[i]).size()) / 2;
        EXPECT_LE(std::abs(middle - 40), 1);
        // The byte 0x03 at the start of a static text asks Turbo Vision to centre the line; it
        // must not show up as a character.
        EXPECT_EQ(box.rows[static_cast<size_t>(at.y)].find('\x03'), std::string::npos);
    }
}

TEST(FakeLogonToggle, ALogonWhoseBusyFlagCannotBeMadeSaysSoNotLoggedOn) {
    Ui ui(5);
    ui.closeNextBoxWith(tv::kbEnter);
    {
        // The fault covers only the toggle and ends with the block, before the results are looked
        // at.
        platform::ScopedFault full(platform::FileOp::openFile, named("RABUSY.5"), ENOSPC);
        ToggleFakeLogon(ui.node, *ui.program.deskTop());
    }
    ASSERT_EQ(ui.program.shots.size(), 1u);
    const std::string failure =
        "cannot write " + ui.s.sem("RABUSY.5") + ": " + std::strerror(ENOSPC);
    // The path of the temporary directory can be longer than a row of the box, so the text is
    // searched across line breaks.
    EXPECT_TRUE(screenShowsWrapped(ui.program.shots[0].rows, failure)) << failure;
    EXPECT_FALSE(screenHas(ui.program.shots[0].rows, "logged on"));
}

TEST(FakeLogonToggle, FakeNodeZeroShowsNothing) {
    Ui ui(0);
    const auto before = ui.s.snapshot();
    ToggleFakeLogon(ui.node, *ui.program.deskTop());
    EXPECT_FALSE(ui.node.fakedLogon());
    EXPECT_TRUE(ui.program.shots.empty());
    // No key is queued here. A count of zero idle passes shows that no box was opened and waited
    // for input.
    EXPECT_EQ(ui.backend.idlePasses, 0);
    EXPECT_EQ(ui.s.snapshot(), before);
}

TEST(OnlineMessage, ThreeLinesOpenABoxTenRowsHigh) {
    Ui ui(3);
    ui.node.FakeLogOn();
    ui.s.dir.write("sem/NODE3.RA", "\r\nFrom node 1: 100% ready\r\nbye\r\n");
    ui.closeNextBoxWith(tv::kbEnter);
    ReadOnlineMessage(ui.node, *ui.program.deskTop());

    ASSERT_EQ(ui.program.shots.size(), 1u);
    const ModalShot& box = ui.program.shots[0];
    // The height is the number of lines plus 7, so 3 lines give 10 rows. The empty first line
    // counts as one of them.
    EXPECT_EQ(box.bounds, tv::TRect(0, 0, 80, 10));
    // The callers' text as it is, "%" included, one screen row per line.
    const ScreenPos first = findOnScreen(box.rows, "From node 1: 100% ready");
    const ScreenPos second = findOnScreen(box.rows, "bye");
    EXPECT_TRUE(first.found() && second.found());
    EXPECT_EQ(second.y, first.y + 1);
    // Taken while the box was open: the activity changes for the time of reading and is back at
    // the default in the checks below.
    EXPECT_EQ(ui.program.probed[0], "Reading onlinemessage\r\n");

    EXPECT_FALSE(ui.s.semExists("NODE3.RA"));
    EXPECT_EQ(TempDir::read(ui.s.sem("USERDOES.3")), "Linewatcher alive!\r\n");
    EXPECT_EQ(ui.s.intRecordOf(3), mcMailIntRecord("\x03Linewatcher alive!"));
}

// Messages are taken without a faked logon as well, but USERDOES belongs to the logon and must not
// appear, neither during the box nor after it.
TEST(OnlineMessage, ShownWhileLoggedOffToo) {
    Ui ui(3);
    ui.s.dir.write("sem/NODE3.RA", "hello\r\n");
    ui.closeNextBoxWith(tv::kbEsc);
    ReadOnlineMessage(ui.node, *ui.program.deskTop());
    ASSERT_EQ(ui.program.shots.size(), 1u);
    EXPECT_EQ(ui.program.shots[0].bounds, tv::TRect(0, 0, 80, 8));
    EXPECT_EQ(ui.program.probed[0], "<none>");
    EXPECT_FALSE(ui.s.semExists("NODE3.RA"));
    EXPECT_FALSE(ui.s.semExists("USERDOES.3"));
    EXPECT_EQ(ui.s.intRecordOf(3), mcMailIntRecord("[LOGLENS]"));
}

TEST(OnlineMessage, BoxIsClippedToTheDesktop) {
    struct Case {
        tv::TPoint screen;
        int lines;
        tv::TRect expected;
    };
    // The box starts at the top left of the desktop, at most 80 columns wide and lines + 7 rows
    // high. The desktop has two rows fewer than the screen. On 60 x 15 the width is cut to 60,
    // while 10 rows still fit into 13; on 100 columns the box stays at 80.
    const std::vector<Case> cases = {
        {{80, 25}, 20, tv::TRect(0, 0, 80, 23)},  // 27 rows asked, the desktop has 23
        {{60, 15}, 3, tv::TRect(0, 0, 60, 10)},
        {{100, 40}, 3, tv::TRect(0, 0, 80, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Ui ui(3, c.screen);
        std::string message;
        for (int i = 0; i < c.lines; ++i)
            message += "line " + std::to_string(i) + "\r\n";
        ui.s.dir.write("sem/NODE3.RA", message);
        ui.closeNextBoxWith(tv::kbEnter);
        ReadOnlineMessage(ui.node, *ui.program.deskTop());
        ASSERT_EQ(ui.program.shots.size(), 1u);
        EXPECT_EQ(ui.program.shots[0].bounds, c.expected);
    }
}

TEST(OnlineMessage, EveryLineOfALongMessageScrollsIntoView) {
    struct Case {
        const char* what;
        std::function<void(tv::TMemoryBackend&)> scroll;
    };
    // The 80 x 23 box has 17 text rows for the 20 lines; its bar is in column 78.
    const std::vector<Case> cases = {
        {"Down three times",
         [](tv::TMemoryBackend& b) {
             for (int i = 0; i < 3; ++i)
                 b.pushKey(tv::kbDown);
         }},
        {"PgDn", [](tv::TMemoryBackend& b) { b.pushKey(tv::kbPgDn); }},
        {"clicks on the bar's down arrow",
         [](tv::TMemoryBackend& b) {
             // The mouse position counts from the top of the screen. The box starts on row 1, so
             // the arrow is on row 18 of the box.
             for (int i = 0; i < 3; ++i)
                 b.pushClick({78, 1 + 18});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ui ui(3);
        std::string message;
        for (int i = 1; i <= 20; ++i)
            message += (i < 10 ? "line 0" : "line ") + std::to_string(i) + "\r\n";
        ui.s.dir.write("sem/NODE3.RA", message);
        // The idle pass before the scrolling takes the first shot; the one queued by
        // closeNextBoxWith takes the second, after the text has moved.
        ui.backend.pushIdle(1);
        c.scroll(ui.backend);
        ui.closeNextBoxWith(tv::kbEnter);
        ReadOnlineMessage(ui.node, *ui.program.deskTop());

        ASSERT_EQ(ui.program.shots.size(), 2u);
        const ModalShot& before = ui.program.shots[0];
        const ModalShot& after = ui.program.shots[1];
        EXPECT_EQ(after.bounds, tv::TRect(0, 0, 80, 23));
        EXPECT_TRUE(shows(before, "line 01"));
        EXPECT_TRUE(shows(before, "line 17"));
        EXPECT_FALSE(shows(before, "line 18"));
        EXPECT_FALSE(shows(after, "line 03"));
        const ScreenPos first = findOnScreen(after.rows, "line 04");
        const ScreenPos last = findOnScreen(after.rows, "line 20");
        EXPECT_TRUE(first.found() && last.found());
        EXPECT_EQ(last.y, first.y + 16);
        // The OK button stays in its place below the text.
        for (const ModalShot* box : {&before, &after})
            EXPECT_EQ(findOnScreen(box->rows, "OK").y, 1 + 23 - 3);
        EXPECT_FALSE(ui.s.semExists("NODE3.RA"));
    }
}

TEST(OnlineMessage, NoMessageOrNoFakeNodeShowsNothing) {
    {
        Ui ui(3);
        const auto before = ui.s.snapshot();
        ReadOnlineMessage(ui.node, *ui.program.deskTop());
        EXPECT_TRUE(ui.program.shots.empty());
        EXPECT_EQ(ui.s.snapshot(), before);
    }
    {
        Ui ui(0);
        // A file with the name that number 0 would give has to stay unread and in place, since 0
        // means there is no fake node.
        ui.s.dir.write("sem/NODE0.RA", "never polled\r\n");
        const auto before = ui.s.snapshot();
        ReadOnlineMessage(ui.node, *ui.program.deskTop());
        EXPECT_TRUE(ui.program.shots.empty());
        EXPECT_EQ(ui.s.snapshot(), before);
    }
}

// The file cannot be moved out of the way, so the node has to remember what it has already shown.
// Without that, each idle pass after the box closed would open it again with the same text.
TEST(OnlineMessage, UndeletableFileIsShownOnceOverManyIdlePasses) {
    Ui ui(3);
    ui.pollOnIdle();
    ui.s.dir.write("sem/NODE3.RA", "hello\r\n");
    // The BBS owns the file and its directory: we may read it but neither rename nor
    // delete it.
    platform::ScopedFault undeletable(platform::FileOp::removeFile, named("NODE3.RA"), EACCES);
    platform::ScopedFault fixed(platform::FileOp::renameFile, named("NODE3.RA"), EACCES);
    ui.backend.pushIdle(1);  // the first poll opens the box
    ui.backend.pushIdle(10);
    ui.backend.pushKey(tv::kbEnter);
    // These 50 passes run with the box closed and the message still on disk; each of them polls it
    // again.
    ui.backend.pushIdle(50);
    ui.program.run();

    EXPECT_EQ(ui.program.boxesOpened(), 1);
    EXPECT_EQ(ui.program.deepestNesting(), 1);
    EXPECT_GE(ui.program.shots.size(), 1u);
    EXPECT_TRUE(shows(ui.program.shots.front(), "hello"));
    // Shows that the removal was really tried, so the test does not pass because the fault was
    // never reached.
    EXPECT_GE(undeletable.hits(), 1);
    EXPECT_TRUE(ui.s.semExists("NODE3.RA"));
    // Back to the default activity once the box closed.
    EXPECT_EQ(ui.s.intRecordOf(3), mcMailIntRecord("[LOGLENS]"));
}

TEST(OnlineMessage, NewMessageInTheUndeletableFileIsShown) {
    struct Case {
        const char* name;
        std::string second;
        bool sameSizeLater;  // same length, modification time moved on
    };
    // A new message is known by another size or a later modification time. "first!" and "second"
    // with their CR LF are 8 bytes each, so in the second case only the time tells them apart.
    const std::vector<Case> cases = {
        {"other size", "second message, longer\r\n", false},
        {"same size, later", "second\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui(3);
        const std::string file = ui.s.dir.write("sem/NODE3.RA", "first!\r\n");
        platform::ScopedFault undeletable(platform::FileOp::removeFile, named("NODE3.RA"), EPERM);
        platform::ScopedFault fixed(platform::FileOp::renameFile, named("NODE3.RA"), EPERM);
        ui.closeNextBoxWith(tv::kbEnter);
        ReadOnlineMessage(ui.node, *ui.program.deskTop());
        ASSERT_EQ(ui.program.shots.size(), 1u);
        // No input is queued for this call, as no box may open.
        ReadOnlineMessage(ui.node, *ui.program.deskTop());  // unchanged: not again
        ASSERT_EQ(ui.program.shots.size(), 1u);

        const auto before = std::filesystem::last_write_time(file);
        ui.s.dir.write("sem/NODE3.RA", c.second);
        // Two writes in quick succession can get the same time stamp where the file system's clock
        // is coarse, so the time is moved on by two seconds.
        if (c.sameSizeLater)
            std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
        ui.closeNextBoxWith(tv::kbEnter);
        ReadOnlineMessage(ui.node, *ui.program.deskTop());
        ASSERT_EQ(ui.program.shots.size(), 2u);
        // The last two characters are the CR LF, which does not appear on the screen.
        EXPECT_TRUE(shows(ui.program.shots[1], c.second.substr(0, c.second.size() - 2)));
    }
}

// The first file is gone once its message has been taken, so the second arrives as a new NODE3.RA.
// The polls under the open box have to leave it there, and the first poll after Enter shows it.
TEST(OnlineMessage, NoSecondBoxOpensOverAnOpenOne) {
    Ui ui(3);
    ui.s.dir.write("sem/NODE3.RA", "first\r\n");
    bool arrived = false;
    // A second message arrives while the first one is shown; polls go on under the box.
    ui.program.onIdle = [&] {
        // The flag lets the second message be written only once; otherwise the second box would
        // bring another, and the file would not be gone at the end.
        if (ui.program.modalViews() == 1 && !arrived) {
            ui.s.dir.write("sem/NODE3.RA", "second\r\n");
            arrived = true;
        }
        ReadOnlineMessage(ui.node, *ui.program.deskTop());
    };
    ui.backend.pushIdle(1);  // opens the first box
    ui.backend.pushIdle(3);
    ui.backend.pushKey(tv::kbEnter);
    ui.backend.pushIdle(1);  // the next poll shows the second message
    ui.backend.pushIdle(1);
    ui.backend.pushKey(tv::kbEnter);
    ui.program.run();

    // Two boxes in all but never two at a time: the second waited for the first to close.
    EXPECT_EQ(ui.program.deepestNesting(), 1);
    EXPECT_EQ(ui.program.boxesOpened(), 2);
    ASSERT_FALSE(ui.program.shots.empty());
    EXPECT_TRUE(shows(ui.program.shots.front(), "first"));
    EXPECT_TRUE(shows(ui.program.shots.back(), "second"));
    EXPECT_FALSE(ui.s.semExists("NODE3.RA"));
}

}  // namespace
}  // namespace linewatch
