// Help and keys on the demo site: F1 in the window in front, the status lines naming
// each window's keys, Alt+X from inside the modal windows, Ctrl+F3 in the call list.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e_fixture.h"
#include "support/screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kList = "logfiles at a glance";

std::string statusRow(TmuxSession& tmux) {
    const std::vector<std::string> rows = tmux.screen();
    return rows.empty() ? std::string() : rows.back();
}

TEST_F(OnTheDemoSite, F1ShowsTheHelpOfTheWindowInFrontWhichScrollsAndClosesWithEsc) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitForText("Help: Desktop"));
    EXPECT_TRUE(screenHas(tmux.screen(), "F10             Opens the menu bar."));
    EXPECT_FALSE(screenHas(tmux.screen(), "man loglens"));
    tmux.sendKeys({"C-PgDn"});
    ASSERT_TRUE(tmux.waitForText("man loglens"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Data: LOGLENS.CFG"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Help: Desktop"));

    // Over the list of calls, its own page; closing it leaves the list open.
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText(kList, kStartWait));
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitForText("Help: List of calls"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Ctrl+T        Switches following the logs"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Help: List of calls"));
    EXPECT_TRUE(screenHas(tmux.screen(), kList));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone(kList));

    // A line window's page names the mailer's files.
    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Multiline Viewer (Node 1)"));
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitForText("Help: Line window: the mailer's side"));
    tmux.sendKeys({"C-PgDn"});
    EXPECT_TRUE(tmux.waitForText("MCMAILn.SCR in MCMSCR"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Help: Line window"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

TEST_F(OnTheDemoSite, EveryStatusLineNamesItsWindowsKeysAndF1HelpStaysOnANarrowScreen) {
    ASSERT_TRUE(viewerUp(tmux));
    ASSERT_TRUE(tmux.waitForText("F3 Log  Ctrl+F3 Read Log  F1 Help  Alt+X Exit"));

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText(kList, kStartWait));
    EXPECT_TRUE(tmux.waitForText("Enter View Log  F1 Help  ^F Find  ^T Follow  F4 Filter"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("F2 SaveLog  F1 Help"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText(kList));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone(kList));

    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound Manager"));
    EXPECT_TRUE(tmux.waitForText("F1 Help  Enter Open  Esc Close"));
    tmux.sendKeys({"Down", "Enter"});  // zone 2
    EXPECT_TRUE(tmux.waitForText("F1 Help  Enter Info  Del Mark  ^Del Delete"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));

    tmux.sendKeys({"C-F10"});
    ASSERT_TRUE(tmux.waitForText("F1 Help  Esc Cancel  Enter OK  Tab Next"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Busy per Hour (Node 1)"));
    EXPECT_TRUE(tmux.waitForText("F1 Help  Esc Close  Alt+X Exit"));

    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("TAB Next  F1 Help  ^S Scan  ^N Net  ^K Kill"));

    // 40 columns: the program's items give way, F1 Help stays.
    tmux.resize(40, 12);
    EXPECT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return !rows.empty() && rows.back().starts_with(" F3 Log  F1 Help ");
    })) << statusRow(tmux);
    tmux.resize(80, 25);
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Alt+X inside a call's lines, the list and the Outbound Manager, and while a box of the
// Outbound Manager asks: each run ends normally, the fake node logged off.
TEST(EndToEnd, AltXEndsTheProgramFromInsideTheModalWindows) {
    SKIP_WITHOUT_TMUX();
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> keys;  // each step waits for its text
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"a call's lines", {{"F3"}, {"Down", "Enter"}}, {kList, "[MailOut]"}},
        {"the list of calls", {{"F3"}}, {kList}},
        {"the Outbound Manager's zone", {{"M-o"}, {"Down", "Enter"}}, {"Outbound Manager", ".."}},
        {"a box of the Outbound Manager",
         {{"M-o"}, {"Down", "Enter"}, {"Down", "M-r"}},
         {"Outbound Manager", "..", "Node"}},
        {"the help", {{"F1"}}, {"Help: Desktop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DemoSite site;
        site.addConfigLine("AUTOFAKE");
        TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
        ASSERT_TRUE(viewerUp(tmux));
        for (size_t i = 0; i < c.keys.size(); ++i) {
            tmux.sendKeys(c.keys[i]);
            ASSERT_TRUE(tmux.waitForText(c.texts[i], kStartWait));
        }
        tmux.sendKeys({"M-x"});
        expectTerminalGivenBack(tmux);
        EXPECT_FALSE(site.semaphore("RABUSY.4"));
        EXPECT_FALSE(site.semaphore("USERDOES.4"));
    }
}

TEST_F(OnTheDemoSite, CtrlF3InTheListReadsTheLogsAgainWithoutLeavingIt) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText(kList, kStartWait));
    EXPECT_FALSE(screenHas(tmux.screen(), "Gerda Neumann"));
    {
        // A caller logs on and off on line 1 while the list is open; the demo site's
        // days lie far back, so the visit is the list's last call.
        std::ofstream log(site.root / "log/RA1.LOG", std::ios::binary | std::ios::app);
        log << "----------  Thu 31 Dec 26 RA 2.50\r\n"
               "> 23:50:00  Gerda Neumann on-line at 33600 baud\r\n"
               "> 23:55:00  User off-line\r\n";
    }
    tmux.sendKeys({"C-F3"});
    tmux.sendKeys({"End"});
    ASSERT_TRUE(tmux.waitForText("Gerda Neumann", kStartWait));
    EXPECT_TRUE(screenHas(tmux.screen(), kList));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("[BBSCall] 31 Dec 26 23:50:00 Gerda Neumann"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText(kList));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone(kList));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

}  // namespace
}  // namespace e2e
