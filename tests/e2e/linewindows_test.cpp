// The windows of a line on the demo site: the busy-per-hour chart and the live watcher.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "e2e_fixture.h"
#include "linewatch/useron.h"
#include "support/screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST_F(OnTheDemoSite, BusyPerHourShowsTheChartOfTheLineAndEscClosesIt) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"C-F10"});
    ASSERT_TRUE(tmux.waitForText("Busy per hour"));
    tmux.sendKeys({"Enter"});  // node 1, the box's first offer
    ASSERT_TRUE(tmux.waitForText("Busy per Hour (Node 1)"));
    // Line 1 is busiest at 20 o'clock, 70% of the hour.
    EXPECT_TRUE(screenHas(tmux.screen(), "Max \u252c\u2500 70% \u2500"))
        << TmuxSession::joined(tmux.screen());
    EXPECT_TRUE(screenHas(tmux.screen(), "  0 \u2534\u2500\u2500"));
    EXPECT_TRUE(screenHas(tmux.screen(), "      00 01 02 03"));
    EXPECT_TRUE(screenHas(tmux.screen(), "\u2588\u2588"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Busy per Hour (Node 1)"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// The live line watcher on the demo site: line 1's mailer screen, a mailer command,
// and a caller appearing on a line without mailer files.
TEST_F(OnTheDemoSite, WatchLineShowsTheMailerScreenSendsCommandsAndFollowsACaller) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"Enter"});  // line 1, the box's first offer
    ASSERT_TRUE(tmux.waitForText("Multiline Viewer (Node 1)"));
    ASSERT_TRUE(tmux.waitForText("McMail 1.00 - Line 1"));
    tmux.sendKeys({"C-s"});
    const fs::path scan = site.root / "mcmail/sema/MCMSCAN.1";
    const auto deadline = TmuxSession::Clock::now() + TmuxSession::kWait;
    while (!fs::exists(scan) && TmuxSession::Clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(scan));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Multiline Viewer (Node 1)"));

    // Line 5 has no mailer files: a caller shows once the BBS writes its flag and record.
    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"BSpace"});
    tmux.type("5");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Multiline Viewer (Node 5)"));
    linewatch::UserOnRecord caller;
    caller.name = "Gustav Gans";
    caller.line = 5;
    caller.city = "Entenhausen";
    const auto record = caller.encode();
    {
        std::fstream userOn(site.root / "c/RA/USERON.BBS",
                            std::ios::binary | std::ios::in | std::ios::out);
        userOn.seekp(4 * 214);
        userOn.write(reinterpret_cast<const char*>(record.data()),
                     static_cast<std::streamsize>(record.size()));
    }
    std::ofstream(site.root / "c/RA/SEM/RABUSY.5").flush();
    EXPECT_TRUE(tmux.waitForText("Gustav Gans"));
    fs::remove(site.root / "c/RA/SEM/RABUSY.5");
    EXPECT_TRUE(tmux.waitForTextGone("Gustav Gans"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Multiline Viewer (Node 5)"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

}  // namespace
}  // namespace e2e
