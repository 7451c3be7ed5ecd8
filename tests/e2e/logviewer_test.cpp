// The log viewer on the demo site: the call list, an entry, its saving, finds and a
// fresh reading of the logs.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e_fixture.h"
#include "support/screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(OnTheDemoSite, LogListShowsACallSavesItAndReadsTheLogsAgain) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    EXPECT_TRUE(
        screenHas(tmux.screen(), "Out\u25021\u250221 Dec 26\u250209:13:05\u2502Heinz Weber"));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailOut] 21 Dec 26 09:13:05 Heinz Weber"));
    EXPECT_TRUE(screenHas(tmux.screen(), "0017002D.PKT transmit successful"));

    // The program runs in the site's directory: the name typed stays short however long
    // the temporary directory's path is.
    const fs::path saved = site.dir / "call.txt";
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Save entry to file"));
    tmux.type("call.txt");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Saved as"));
    tmux.sendKeys({"Enter"});
    const std::string text = DemoSite::read(saved);
    EXPECT_EQ(text.substr(0, 55), "+ 09:13:05  Serial: CONNECT 33600/ARQ/V34/LAPM/V42BIS\r\n");
    EXPECT_NE(text.find("+ 09:13:20  Hang up the line\r\n"), std::string::npos);

    tmux.sendKeys({"Escape"});  // the entry closes and the list comes back
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("logfiles at a glance"));
    tmux.sendKeys({"C-F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    EXPECT_TRUE(screenHas(tmux.screen(), "Michael Koch"));
    closeListAndQuit(tmux);
}

// Heinz Weber made the demo site's second, tenth and thirteenth call; each find is checked
// by opening the call the focus went to.
TEST_F(OnTheDemoSite, LogListFindsACallerAndCtrlLTheNextCall) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    EXPECT_TRUE(tmux.waitForText("^F Find  ^T Follow  F4 Filter  ^L Find next"));
    tmux.sendKeys({"C-f"});
    ASSERT_TRUE(tmux.waitForText("Text to find :"));
    tmux.type("heinz WEBER");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("Text to find :"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailOut] 21 Dec 26 09:13:05 Heinz Weber"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"C-l", "Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailIn] 22 Dec 26 06:10:22 Heinz Weber"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"C-l", "Enter"});
    ASSERT_TRUE(tmux.waitForText("[BBSCall] 22 Dec 26 13:58:02 Heinz Weber"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    closeListAndQuit(tmux);
}

TEST(EndToEnd, EntryDialogScrollsAgainAfterTheSaveBoxIsCancelled) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    // A call longer than the entry dialog, so that PgDn has somewhere to go.
    const fs::path log = site.root / "log/MCM1.LOG";
    std::string text = DemoSite::read(log);
    const size_t at = text.find("+ 09:13:14  0017002D.PKT transmit successful");
    ASSERT_NE(at, std::string::npos);
    std::string padding;
    for (int i = 10; i < 40; ++i)
        padding += "  09:13:12  Padding line " + std::to_string(i) + "\r\n";
    text.insert(at, padding);
    std::ofstream(log, std::ios::binary | std::ios::trunc) << text;

    TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Serial: CONNECT 33600"));
    EXPECT_FALSE(screenHas(tmux.screen(), "Padding line 30"));

    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Save entry to file"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Save entry to file"));
    tmux.sendKeys({"PgDn"});
    EXPECT_TRUE(tmux.waitForText("Padding line 30"));
    EXPECT_FALSE(screenHas(tmux.screen(), "Serial: CONNECT 33600"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    closeListAndQuit(tmux);
}

// FOLLOWLOGS makes the list follow the logs: a call appended to a log while the list is
// open appears in it; Ctrl+T switches following off.
TEST(EndToEnd, TheCallListFollowsTheLogsAndShowsANewCall) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    site.addConfigLine("FOLLOWLOGS");
    TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("13 calls, following", kStartWait));
    EXPECT_TRUE(tmux.waitForText("^T Follow"));
    EXPECT_FALSE(screenHas(tmux.screen(), "Anna Lebendig"));

    std::ofstream(site.root / "log/MCM1.LOG", std::ios::binary | std::ios::app)
        << "~ 00:30:11  Serial: RING\r\n"
           "+ 00:30:30  Serial: CONNECT 28800/ARQ/V34\r\n"
           "+ 00:30:33  Remote Aka: 2:240/5@fidonet\r\n"
           "+ 00:30:33  Sysop Anna Lebendig\r\n"
           "+ 00:30:58  Hang up the line\r\n";
    ASSERT_TRUE(tmux.waitForText("14 calls, following", kStartWait));
    // In its place in time, between the calls of 00:20:30 and 06:10:22.
    const std::vector<std::string> rows = tmux.screen();
    const ScreenPos before = findOnScreen(rows, "00:20:30\u2502Klaus Fischer");
    const ScreenPos added = findOnScreen(rows, "22 Dec 26\u250200:30:30\u2502Anna Lebendig");
    const ScreenPos after = findOnScreen(rows, "06:10:22\u2502Heinz Weber");
    ASSERT_TRUE(before.found() && added.found() && after.found());
    EXPECT_EQ(added.y, before.y + 1);
    EXPECT_EQ(after.y, added.y + 1);

    tmux.sendKeys({"C-t"});
    ASSERT_TRUE(tmux.waitForText("at a glance ;) - 14 calls"));
    EXPECT_FALSE(screenHas(tmux.screen(), "following"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("14 calls"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// F4 filters the list by a caller and a line; Clear shows every call again, the focus on
// the call it was on.
TEST_F(OnTheDemoSite, TheCallListShowsOnlyTheFilteredCallsUntilTheFilterIsCleared) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("13 calls", kStartWait));
    EXPECT_TRUE(tmux.waitForText("F4 Filter"));
    tmux.sendKeys({"F4"});
    ASSERT_TRUE(tmux.waitForText("Filter the calls"));
    tmux.type("heinz");
    tmux.sendKeys({"Tab"});
    tmux.type("1 2");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("3 of 13 calls"));
    const std::vector<std::string> filtered = tmux.screen();
    EXPECT_TRUE(screenHas(filtered, "Out\u25021\u250221 Dec 26\u250209:13:05\u2502Heinz Weber"));
    EXPECT_TRUE(screenHas(filtered, "BBS\u25022\u250222 Dec 26\u250213:58:02\u2502Heinz Weber"));
    EXPECT_FALSE(screenHas(filtered, "Klaus Fischer"));

    // The focus on the second of them, the filter cleared: still that call.
    tmux.sendKeys({"Down", "F4"});
    ASSERT_TRUE(tmux.waitForText("Filter the calls"));
    tmux.sendKeys({"M-c"});
    ASSERT_TRUE(tmux.waitForText("at a glance ;) - 13 calls"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Klaus Fischer"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailIn] 22 Dec 26 06:10:22 Heinz Weber"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("13 calls"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("13 calls"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

}  // namespace
}  // namespace e2e
