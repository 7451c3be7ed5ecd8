// The framework's sample program in a real terminal (tmux, 80x25): it starts, answers
// keys, the mouse and pastes, survives resizes and quits, giving the terminal back.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "support/screen.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

TEST(EndToEnd, FrameworkDemoShowsMenuWindowAndDialogAndQuitsOnAltX) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN});
    ASSERT_TRUE(tmux.started()) << tmux.startError();

    ASSERT_TRUE(tmux.waitFor(
        [](const std::vector<std::string>& rows) {
            return rowOf(rows, 0).find("File") != std::string::npos &&
                   rowOf(rows, 0).find("Window") != std::string::npos &&
                   rowOf(rows, 24).find("Alt+X Exit") != std::string::npos;
        },
        kStartWait));
    expectTerminalTaken(tmux);

    // A window with scrolling text; PgDn (a curses key) scrolls it.
    tmux.sendKeys({"F4"});
    ASSERT_TRUE(tmux.waitForText("Text 1"));
    ASSERT_TRUE(tmux.waitForText("Window 1: a scroller"));
    tmux.sendKeys({"PageDown"});
    ASSERT_TRUE(tmux.waitForTextGone("Window 1: a scroller"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Line 1"));

    // The menu by Alt+letter, then a dialog from it.
    tmux.sendKeys({"M-f"});
    ASSERT_TRUE(tmux.waitForText("Controls..."));
    tmux.sendKeys({"c"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return screenHas(rows, "Controls") && screenHas(rows, "Name:") &&
               screenHas(rows, "Speed") && screenHas(rows, "Options") &&
               screenHas(rows, "Node 1") && screenHas(rows, "Cancel");
    }));

    // Typing replaces the preselected name; Tab goes on to the radio buttons, where
    // Down skips the disabled third item; Enter presses the default button.
    tmux.type("Zmodem");
    tmux.sendKeys({"Tab", "Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Name: Zmodem"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Speed: 3")) << TmuxSession::joined(tmux.screen());

    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Without colours (vt100) the dialog's preselected name shows reversed and the
// focused button underlined, the default one not.
TEST(EndToEnd, FrameworkDemoOnAMonochromeTerminalShowsSelectionAndFocus) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN}, {{"TERM", "vt100"}});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    ASSERT_TRUE(tmux.waitForText("Alt+X Exit", kStartWait));
    auto shows = [&](const std::string& pattern) {
        const std::regex re(pattern);
        return tmux.waitFor(
            [&](const std::vector<std::string>& rows) {
                return std::regex_search(TmuxSession::joined(rows), re);
            },
            TmuxSession::kWait, true);
    };
    const std::string sgrWith = "\x1b\\[(?:[0-9]+;)*";  // an SGR holding the attribute

    tmux.sendKeys({"F2"});
    EXPECT_TRUE(shows(sgrWith + "7msysop"));
    // Name, speed, options, list, OK, Cancel.
    tmux.sendKeys({"Tab", "Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(shows(sgrWith + "4m +Cancel"));
    const std::string screen = TmuxSession::joined(tmux.screen(true));
    EXPECT_FALSE(std::regex_search(screen, std::regex(sgrWith + "4m +O"))) << screen;

    // A vt100 has no alternate screen to give back: the exit code alone.
    tmux.sendKeys({"Escape", "M-x"});
    EXPECT_EQ(tmux.waitForExit(), std::optional<int>(0)) << TmuxSession::joined(tmux.screen());
}

// In a locale without UTF-8 the active frame and the scroll bar's thumb keep
// characters of their own.
TEST(EndToEnd, FrameworkDemoInAsciiShowsTheActiveWindowAndTheScrollPosition) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN}, {{"LC_ALL", "C"}});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    ASSERT_TRUE(tmux.waitForText("Alt+X Exit", kStartWait));
    tmux.sendKeys({"F4"});
    ASSERT_TRUE(tmux.waitForText("+=[#]="));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("10,000 items"));
    const std::vector<std::string> rows = tmux.screen();
    EXPECT_TRUE(screenHas(rows, "--- Text 1 ---")) << TmuxSession::joined(rows);  // now passive
    EXPECT_TRUE(screenHas(rows, "=== 10,000 items ===")) << TmuxSession::joined(rows);
    // The list's bar, right of its items: thumb at the top, track below.
    EXPECT_TRUE(screenHas(rows, "Item 2                       #")) << TmuxSession::joined(rows);
    EXPECT_TRUE(screenHas(rows, "Item 3                       :")) << TmuxSession::joined(rows);
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Waits for the framework demo's first screen.
::testing::AssertionResult demoStarted(TmuxSession& tmux) {
    return tmux.waitForText("Alt+X Exit", kStartWait);
}

// The framework's sample program started in tmux.
class InTheFrameworkDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_TMUX();
        ASSERT_TRUE(tmux.started()) << tmux.startError();
    }

    TempDir dir;
    TmuxSession tmux{dir.path(), {TVDEMO_BIN}};
};

constexpr const char* kControlsText = "Every control of the framework";

// Curses waits the ESC delay before it hands over a lone ESC; the program must
// not wait it a second time (4 s here).
TEST(EndToEnd, FrameworkDemoClosesADialogOnEscWithinOneEscDelay) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN}, {{"ESCDELAY", "2000"}});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText(kControlsText));
    tmux.sendKeys({"Escape"});
    EXPECT_TRUE(tmux.waitForTextGone(kControlsText, 3000ms));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// A paste is text for the input line: its line end presses no button.
TEST_F(InTheFrameworkDemo, FrameworkDemoTakesAPasteAsTextOfTheFocusedInputLine) {
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText(kControlsText));
    tmux.paste("is\rok\n");
    ASSERT_TRUE(tmux.waitForText("isok"));
    EXPECT_TRUE(screenHas(tmux.screen(), kControlsText)) << TmuxSession::joined(tmux.screen());
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Name: isok"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Wheel notches as the terminal reports them (X10 form, as TERM=tmux-256color names it).
TEST_F(InTheFrameworkDemo, FrameworkDemoScrollsTextByTheWheel) {
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F4"});
    ASSERT_TRUE(tmux.waitForText("Window 1: a scroller"));
    // Button code 64 + 1 is a notch down, 64 a notch up; column 10, row 6, each + 33.
    const std::string at = {static_cast<char>(33 + 10), static_cast<char>(33 + 6)};
    tmux.sendBytes("\x1b[M" + std::string(1, static_cast<char>(32 + 65)) + at);
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rowOf(rows, 3).find("Line 1 -") != std::string::npos;
    }));
    tmux.sendBytes("\x1b[M" + std::string(1, static_cast<char>(32 + 64)) + at);
    ASSERT_TRUE(tmux.waitForText("Window 1: a scroller"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// A dialog larger than a narrowed terminal keeps its size, shows its title bar and
// close icon, and is drawn exactly as before once the terminal has its size again.
TEST_F(InTheFrameworkDemo, FrameworkDemoDialogSurvivesTerminalResizes) {
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Cancel"));
    const std::vector<std::string> before = tmux.screen();

    tmux.resize(60, 20);
    // Cut at the right edge: the top frame runs to the last column without a corner.
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rows.size() == 20 && rowOf(rows, 1).starts_with("\u2554\u2550[\u25A0]") &&
               rowOf(rows, 1).find("\u2557") == std::string::npos &&
               lastColumn(rowOf(rows, 1)) == 59;
    }));
    const std::vector<std::string> narrow = tmux.screen();
    EXPECT_NE(rowOf(narrow, 3).find("Every control of the framework. Tab moves between them,"),
              std::string::npos)
        << TmuxSession::joined(narrow);

    tmux.resize(132, 50);
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rows.size() == 50 && rowOf(rows, 49).find("Alt+X Exit") != std::string::npos;
    }));
    tmux.resize(80, 25);
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>& rows) { return rows == before; }))
        << "before:\n"
        << TmuxSession::joined(before);

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Cancel"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Hang-up, termination and interrupt end even a modal dialog; the program shuts
// down normally and gives the terminal back.
TEST(EndToEnd, FrameworkDemoEndsNormallyOnQuitSignals) {
    SKIP_WITHOUT_TMUX();
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        TmuxSession tmux(dir.path(), {TVDEMO_BIN});
        ASSERT_TRUE(tmux.started()) << tmux.startError();
        ASSERT_TRUE(tmux.waitForText("Alt+X Exit", kStartWait));
        tmux.sendKeys({"F2"});
        ASSERT_TRUE(tmux.waitForText("Name:"));
        const std::optional<pid_t> pid = tmux.programPid();
        ASSERT_TRUE(pid.has_value());
        ASSERT_EQ(::kill(*pid, sig), 0);
        expectTerminalGivenBack(tmux);
    }
}

}  // namespace
}  // namespace e2e
