// The Outbound Manager on a site whose outbound binkd shares: while binkd is in
// session with a node, the list shows its busy flag and an action on the node is
// refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "support/binkdscenarios.h"
#include "support/screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(OnTheDemoSite, OutboundManagerRefusesAnActionOnANodeBinkdHoldsBusy) {
    if (binkdpeer::binkdProgram().empty())
        GTEST_SKIP() << "binkd is not installed (Debian package binkd)";
    ASSERT_TRUE(viewerUp(tmux));
    // A's outbound is the site's, seen from site.dir/binkd/a/.
    binkdpeer::BinkdScenarios run(site.dir / "binkd/", "../../site/out");
    ASSERT_TRUE(run.start()) << run.failure();
    binkdpeer::BinkdProcess* large = run.largeSendUnderWay();
    ASSERT_NE(large, nullptr) << run.failure();
    ASSERT_TRUE(fs::exists(site.root / "out/139c0002.bsy"));

    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound 2"));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:5020/2.0         Busy"));
    const std::vector<std::string> rows = tmux.screen();
    const ScreenPos top = findOnScreen(rows, "\u2502  ..");
    const ScreenPos flow = findOnScreen(rows, " 2:5020/2.0         Att  N");
    ASSERT_TRUE(top.found() && flow.found() && flow.y > top.y);
    tmux.sendKeys({"Home"});
    for (int i = top.y; i < flow.y; ++i)
        tmux.sendKeys({"Down"});
    tmux.sendKeys({"M-c"});
    ASSERT_TRUE(tmux.waitForText("Poll Node"));
    tmux.sendKeys({"Down", "Enter"});  // Hold
    ASSERT_TRUE(tmux.waitForText("2:5020/2.0 is busy; nothing changed"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("is busy"));
    EXPECT_TRUE(fs::exists(site.root / "out/139c0002.flo"));
    EXPECT_FALSE(fs::exists(site.root / "out/139c0002.hlo"));

    large->kill();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

}  // namespace
}  // namespace e2e
