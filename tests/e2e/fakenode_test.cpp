// The fake node (line 4) on the demo site: the mailer sees it only while the monitor
// runs, and AUTOFAKE logs it on for the run.

#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <string>

#include "e2e_fixture.h"
#include "support/mcmailint_record.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(EndToEnd, DemoSiteShowsTheFakeNodeToTheMailerOnlyWhileRunning) {
    SKIP_WITHOUT_TMUX();
    for (const char* howItEnds : {"Alt+X", "SIGTERM"}) {
        // Built anew for each ending, so files left by the Alt+X run cannot decide the SIGTERM
        // run.
        DemoSite site;
        TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
        ASSERT_TRUE(viewerUp(tmux));
        expectTerminalTaken(tmux);
        EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("[LOGLENS]"));
        EXPECT_TRUE(fs::exists(site.root / "mcmail/MCMAIL4.SCR"));
        if (std::string(howItEnds) == "Alt+X") {
            tmux.sendKeys({"M-x"});
        } else {
            const std::optional<pid_t> pid = tmux.programPid();
            ASSERT_TRUE(pid);
            ::kill(*pid, SIGTERM);
        }
        expectTerminalGivenBack(tmux);
        EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("")) << howItEnds;
        EXPECT_FALSE(fs::exists(site.root / "mcmail/MCMAIL4.SCR")) << howItEnds;
    }
}

TEST(EndToEnd, AutoFakeLogsTheFakeNodeOnForTheRunOnly) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    site.addConfigLine("AUTOFAKE");
    TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
    ASSERT_TRUE(viewerUp(tmux));
    EXPECT_TRUE(site.semaphore("RABUSY.4"));
    EXPECT_TRUE(site.semaphore("USERDOES.4"));
    const std::string userOn = DemoSite::read(site.root / "c/RA/USERON.BBS");
    ASSERT_GE(userOn.size(), 4u * 214);
    EXPECT_EQ(userOn.substr(3 * 214 + 1, 5), "Sysop");
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
    EXPECT_FALSE(site.semaphore("RABUSY.4"));
    EXPECT_FALSE(site.semaphore("USERDOES.4"));
    EXPECT_EQ(DemoSite::read(site.root / "c/RA/USERON.BBS").substr(3 * 214, 214),
              std::string(214, '\0'));
    EXPECT_EQ(DemoSite::read(site.root / "c/RA/USERON.BBS").substr(214, 214).substr(1, 11),
              "Heinz Weber");
}

}  // namespace
}  // namespace e2e
