// The BBS caller's status page, headless: its rows drawn in a window, its keys,
// and an online message whose caller hangs up while the box is open.

#include "linewatch/ranodeview.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/faultinjection.h"
#include "ra_site.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "tv/core/keys.h"
#include "uisupport/commands.h"

namespace linewatch {
namespace {

// Runs the view of a BBS caller in a window over a memory backend and checks the rows it draws and
// the files its keys write. A test puts flags, texts and USERON.BBS records into the site's
// directory, has the view read them with Update() and then compares the screen, presses a key or
// looks for a file. A box opened by a key runs inside press(), so its input must be queued in the
// backend beforehand. RecordingProgram keeps the boxes' screens and the activity texts for the
// checks that follow.
constexpr uint16_t kCtrlO = 0x180F;
constexpr uint16_t kCtrlX = 0x2D18;
// The page shows this without the seconds, as "09:05, 03.11.1997".
const platform::LocalDateTime kLogOn{1997, 11, 3, 9, 5, 30, 1};

// A window of the multiline viewer's size holding one view of the line.
struct Ui {
    explicit Ui(int line, tv::TRect viewBounds = tv::TRect(1, 1, 79, 12))
        : backend({80, 25}), program(backend), line(line) {
        backend.idleLimit = 20;
        program.recordBroadcasts(uisupport::cmSetActivity);
        window = program.deskTop()->insert(
            std::make_unique<tv::TWindow>(tv::TRect(0, 0, 80, 13), "Line", tv::wnNoNumber));
        makeView(viewBounds);
    }
    // The 7 is the site's fakeNode, which an online message gives as its sender; it is independent
    // of the line being watched. The view's clock always returns kLogOn.
    void makeView(tv::TRect bounds) {
        view = window->insert(
            std::make_unique<TRaNodeView>(bounds, s.site(7), line, [] { return kLogOn; }));
    }
    // The view's rows as shown on the screen.
    std::vector<std::string> rows() {
        program.flushScreen();
        std::vector<std::string> out;
        const tv::TPoint at = view->makeGlobal({0, 0});
        for (int y = 0; y < view->size.y; ++y)
            out.push_back(backend.row(at.y + y).substr(static_cast<size_t>(at.x),
                                                       static_cast<size_t>(view->size.x)));
        return out;
    }
    // Reads the screen as last flushed and does not flush it itself, so call rows() first.
    tv::TCell cell(int x, int y) {
        const tv::TPoint at = view->makeGlobal({x, y});
        return backend.cell(at.x, at.y);
    }
    // The activity texts the view broadcast to the application.
    const std::vector<std::string>& activities() const {
        return program.broadcastTexts(uisupport::cmSetActivity);
    }
    // Returns only when the key is dealt with, including any box it opened.
    void press(uint16_t key) {
        tv::TEvent event = tv::TEvent::key(key);
        program.handleEvent(event);
    }
    // The idle pass ahead of the text gives the onIdle hook of the hang-up test its turn while the
    // box is still open.
    void type(const std::string& text) {
        backend.pushIdle(1);
        for (const char c : text)
            backend.pushKey(tv::textKeyOf(static_cast<uint8_t>(c)));
        backend.pushKey(tv::kbEnter);
    }

    RaTestSite s;
    tv::TMemoryBackend backend;
    RecordingProgram program;
    int line;
    tv::TWindow* window = nullptr;
    // Owned by the window. A test that destroys the view early sets this to null, and rows() and
    // cell() must not be called after that.
    TRaNodeView* view = nullptr;
};

std::string pad(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

TEST(RaNodeView, ANewCallerOnABusyLineGetsTheLogOnTimeOfTheirOwn) {
    platform::LocalDateTime now = kLogOn;
    RaTestSite s;
    s.callerOn(2);
    TRaNodeView view(tv::TRect(0, 0, 78, 11), s.site(), 2, [&now] { return now; });
    ASSERT_TRUE(view.Active);
    EXPECT_EQ(raLogOnText(view.ShownAt), "09:05, 03.11.1997");
    now.hour = 10;
    view.LoadState();  // the same caller: the time stays
    EXPECT_EQ(raLogOnText(view.ShownAt), "09:05, 03.11.1997");
    // Only the name differs from the record before, and the busy flag stays, so the name alone has
    // to tell the two callers apart. The clock has moved from 9 to 10 in the meantime, which is
    // why the new caller gets 10:05 while the reload for the same caller kept 09:05.
    UserOnRecord next = RaTestSite::caller(2);
    next.name = "Another Caller";
    s.dir.write("ra/USERON.BBS",
                RaTestSite::bytesOf(RaTestSite::caller(1)) + RaTestSite::bytesOf(next));
    view.LoadState();  // the busy flag never went: another caller took the line
    EXPECT_EQ(raLogOnText(view.ShownAt), "10:05, 03.11.1997");
}

TEST(RaNodeView, DrawsThePageRowByRow) {
    struct Case {
        uint8_t status;
        uint8_t attributes;
        std::string statusRow;
        std::string attribRow;
    };
    const std::vector<Case> cases = {
        {6, 0x41, "RTC", "[Hidden] [Ready] "},
        {200, 0x10, "UNKNOWN (200)", " "},
        {255, 0x00, "Up/Down\xFD", ""},
    };
    // Status 6 has a name of its own, 200 has none and is shown by its number, and 255 shows the
    // text in the caller's record. Attributes 0x41 have two bits set and give two tags. The " "
    // and "" of the other two cases look the same on the screen once the row is padded.
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.status});
        Ui ui(2);
        UserOnRecord caller = RaTestSite::caller(2);
        caller.status = c.status;
        caller.attributes = c.attributes;
        caller.statusText = "Up/Down\xFD";
        ui.s.dir.write("ra/USERON.BBS",
                       RaTestSite::bytesOf(RaTestSite::caller(1)) + RaTestSite::bytesOf(caller));
        ui.s.sem("RABUSY.2", "");
        ui.s.sem("USERDOES.2", std::string(80, 'd') + std::string(40, 'e') + "\r\n");
        // The file is empty: that it exists is enough for [UNDELIVERED].
        ui.s.sem("NODE2.RA", "");
        ui.view->Update();
        ASSERT_TRUE(ui.view->Active);

        const std::vector<std::string> expected = {
            pad("User   :  Caller 2 (Alias 2) of City 2", 78),
            pad("LogOn ~:  09:05, 03.11.1997", 78),
            pad("Baud   :  28800", 78),
            pad("Called :  102 times", 78),
            pad("Attrib :  " + c.attribRow, 78),
            pad("Status :  " + c.statusRow, 78),
            // The first 80 of 120 characters, clipped at the view's edge.
            "UDoes  :  " + std::string(68, 'd'),
            pad("O-Msg  :  [UNDELIVERED]", 78),
            std::string(78, ' '),
            std::string(78, ' '),
            std::string(78, ' '),
        };
        EXPECT_EQ(ui.rows(), expected);
        // The rows cannot show the cut at 80, since only 78 - 10 = 68 characters fit beside the
        // label, so the state is asked.
        EXPECT_EQ(ui.view->state().userDoes, std::string(80, 'd'));
        // Labels in the window's active-frame colour, values and blank rows in its
        // passive-frame colour.
        const uint8_t label = ui.view->mapColor(2);
        const uint8_t value = ui.view->mapColor(1);
        // With equal colours the check by column below would pass wherever the label ended.
        EXPECT_NE(label, value);
        for (int y : {0, 7})
            for (int x = 0; x < 78; ++x)
                EXPECT_EQ(ui.cell(x, y).attr, x < 10 ? label : value) << x << "," << y;
        EXPECT_EQ(ui.cell(0, 10).attr, value);
    }
}

TEST(RaNodeView, EmptyUserNameShowsTheClearedRecord) {
    Ui ui(1);
    // Alias, city, 28800 baud and 101 calls stay filled in. The blanks and zeros expected below
    // therefore show that an empty name discards the whole record, not just the name.
    UserOnRecord nobody = RaTestSite::caller(1);
    nobody.name.clear();
    ui.s.dir.write("ra/USERON.BBS", RaTestSite::bytesOf(nobody));
    ui.s.sem("RABUSY.1", "");
    ui.view->Update();
    const auto rows = ui.rows();
    EXPECT_EQ(rows[0], pad("User   :   () of ", 78));
    EXPECT_EQ(rows[2], pad("Baud   :  0", 78));
    EXPECT_EQ(rows[3], pad("Called :  0 times", 78));
    EXPECT_EQ(rows[5], pad("Status :  Browsing Menue", 78));
}

TEST(RaNodeView, TornRecordKeepsThePageAndItsLogOnTime) {
    Ui ui(2);
    ui.s.callerOn(2);
    ui.view->Update();
    ASSERT_EQ(ui.rows()[0], pad("User   :  Caller 2 (Alias 2) of City 2", 78));
    // The BBS rewrites USERON.BBS: for a moment line 2's record is not all there.
    std::filesystem::resize_file(ui.s.dir / "ra/USERON.BBS", 214 + 50);
    ui.view->Update();
    EXPECT_TRUE(ui.view->Active);
    const auto rows = ui.rows();
    EXPECT_EQ(rows[0], pad("User   :", 78));
    EXPECT_EQ(rows[1], pad("LogOn ~:  09:05, 03.11.1997", 78));
    EXPECT_EQ(rows[2], pad("Baud   :", 78));
    EXPECT_EQ(rows[5], pad("Status :", 78));
}

TEST(RaNodeView, InactiveViewIsBlank) {
    Ui ui(3);
    EXPECT_FALSE(ui.view->Active);
    for (const std::string& row : ui.rows())
        EXPECT_EQ(row, std::string(78, ' '));
}

TEST(RaNodeView, DrawsWithinAnyBounds) {
    const std::vector<tv::TRect> bounds = {
        tv::TRect(1, 1, 13, 3),  // narrower than label and value
        tv::TRect(1, 1, 6, 12),  // narrower than the label column
        tv::TRect(1, 1, 1, 1),   // empty
        tv::TRect(1, 1, 79, 2),  // one row
    };
    for (const tv::TRect& b : bounds) {
        Ui ui(2, b);
        ui.s.callerOn(2);
        ui.s.sem("USERDOES.2", std::string(200, 'u') + "\r\n");
        ui.view->Update();
        // The view gives as many rows as it is high, none for the empty bounds. A row is cut at
        // the view's width: 12 columns leave "User   :  Ca", 5 columns "User ".
        const auto rows = ui.rows();
        ASSERT_EQ(rows.size(), static_cast<size_t>(b.b.y - b.a.y));
        if (!rows.empty()) {
            EXPECT_EQ(rows[0],
                      pad("User   :  Caller 2 (Alias 2) of City 2", 78).substr(0, rows[0].size()));
        }
        // Nothing drawn beyond the view: the rest of the window's interior stays blank.
        for (int y = 1; y < 12; ++y)
            for (int x = 1; x < 79; ++x) {
                // x and y are in the window's coordinates, as b is, and run over the interior
                // inside the frame.
                if (b.contains({x, y})) continue;
                const tv::TPoint at = ui.window->makeGlobal({x, y});
                EXPECT_EQ(ui.backend.cell(at.x, at.y).ch, ' ') << x << "," << y;
            }
    }
}

TEST(RaNodeView, CtrlXMakesTheBbsOnTheLineExit) {
    Ui ui(4);
    ui.press(kCtrlX);
    EXPECT_TRUE(ui.s.semExists("RAXIT4.0"));
    EXPECT_FALSE(ui.s.semExists("RAXIT2.0"));
}

TEST(RaNodeView, AnExitOrAMessageThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* what;
        uint16_t key;
        const char* file;
    };
    const Case cases[] = {
        {"Ctrl+X", kCtrlX, "RAXIT2.0"},
        {"Ctrl+O", kCtrlO, "NODE2.RA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ui ui(2);
        ui.s.callerOn(2);
        ui.view->Update();
        // The queue must follow the order of the boxes: first the text for the message box, which
        // only Ctrl+O opens, then the Enter that closes the error box. The fault below lasts until
        // the end of this pass and hits only paths that end in this file's name.
        if (c.key == kCtrlO) ui.type("Hello");
        ui.backend.pushIdle(1);
        ui.backend.pushKey(tv::kbEnter);  // the error box
        platform::ScopedFault full(
            platform::FileOp::openFile,
            [&](std::string_view p) { return p.ends_with(std::string("/") + c.file); }, ENOSPC);
        ui.press(c.key);
        ASSERT_FALSE(ui.program.shots.empty());
        const std::string failure =
            "cannot write " + ui.s.sem(c.file) + ": " + std::strerror(ENOSPC);
        EXPECT_TRUE(screenShowsWrapped(ui.program.shots.back().rows, failure)) << failure;
        EXPECT_FALSE(ui.s.semExists(c.file));
    }
}

std::string sysopMessage(const std::string& text) {
    return "\r\n\x0B[0E ** SYSOP MESSAGE from node 7 ***\x0B[07\r\n\r\n\x0B[0F" + text +
           "\x0B[07\r\n\r\n\x0B]258\x01\r\n";
}

TEST(RaNodeView, CtrlOAppendsTheMessageAfterTheWaitingOnes) {
    Ui ui(2);
    ui.s.callerOn(2);
    ui.s.sem("NODE2.RA", "earlier line\r\n");
    ui.view->Update();
    ui.type("Hello");
    ui.press(kCtrlO);

    // A message that was written brings up no second box.
    ASSERT_EQ(ui.program.shots.size(), 1u);
    EXPECT_EQ(ui.program.shots[0].title, "Online message to node 2");
    EXPECT_EQ(TempDir::read(ui.s.sem("NODE2.RA")), "earlier line\r\n" + sysopMessage("Hello"));
    EXPECT_EQ(ui.activities(), (std::vector<std::string>{"Writing online message to node 2",
                                                         RecordingProgram::kNoText}));
}

TEST(RaNodeView, CtrlOSendsNothingWhenCancelledOrEmpty) {
    for (const bool cancel : {true, false}) {
        Ui ui(2);
        ui.s.callerOn(2);
        ui.view->Update();
        ui.backend.pushIdle(1);
        // Text typed before Esc must be dropped, and Enter on an empty line must not send an empty
        // message. Neither may create the file, and both must clear the activity text.
        if (cancel) {
            ui.backend.pushKey(tv::textKeyOf('x'));
            ui.backend.pushKey(tv::kbEsc);
        } else {
            ui.backend.pushKey(tv::kbEnter);
        }
        ui.press(kCtrlO);
        EXPECT_FALSE(ui.s.semExists("NODE2.RA"));
        EXPECT_EQ(ui.activities().back(), RecordingProgram::kNoText);
    }
}

// The caller hangs up while the sysop types: the window's refresh, running from the
// idle passes inside the box, takes the view away (and destroys it).
TEST(RaNodeView, MessageToACallerWhoHungUpIsDropped) {
    for (const bool hangsUp : {true, false}) {
        SCOPED_TRACE(hangsUp);
        Ui ui(2);
        ui.s.callerOn(2);
        ui.view->Update();
        // The view goes in both runs; only the busy flag differs, so that alone can decide whether
        // the message is written. The view's key handling is still under way when the hook
        // destroys it, so nothing after the box may touch the view. The null check covers further
        // idle passes.
        ui.program.onIdle = [&ui, hangsUp] {
            if (ui.view == nullptr) return;
            if (hangsUp) std::filesystem::remove(ui.s.sem("RABUSY.2"));
            ui.window->destroy(ui.view);
            ui.view = nullptr;
        };
        ui.type("Still there?");
        ui.press(kCtrlO);
        // Shows that the hook ran; otherwise the checks below would prove nothing about a
        // destroyed view.
        EXPECT_EQ(ui.view, nullptr);
        // Whether the message goes is the line's state, not the view's.
        EXPECT_EQ(ui.s.semExists("NODE2.RA"), !hangsUp);
        EXPECT_EQ(ui.activities().back(), RecordingProgram::kNoText);
    }
}

}  // namespace
}  // namespace linewatch
