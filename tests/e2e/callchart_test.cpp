// Calls per day on the demo site: opened from the menu, filled once the logs are read,
// the focus moved and the rows switched to one per line.

#include <gtest/gtest.h>

#include "e2e_fixture.h"
#include "support/screen.h"

namespace e2e {
namespace {

TEST_F(OnTheDemoSite, CallsPerDayDrawsTheListsDaysAndFollowsItsReading) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F10", "Right", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Calls per day     Alt+D"));
    tmux.sendKeys({"c"});
    ASSERT_TRUE(tmux.waitForText("No calls to count: F3 reads the logs"));
    EXPECT_TRUE(tmux.waitForText("\u2190\u2192 Day"));

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    tmux.sendKeys({"Escape"});
    // The demo site's calls lie on 21 and 22 Dec 26: the focus starts on the last day.
    ASSERT_TRUE(tmux.waitForText("Tue 22 Dec 2026: 5 calls"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Max \u252c\u2500 8 \u2500"));
    EXPECT_TRUE(screenHas(tmux.screen(), "all lines"));
    tmux.sendKeys({"Left"});
    ASSERT_TRUE(tmux.waitForText("Mon 21 Dec 2026: 8 calls"));
    tmux.sendKeys({"l"});
    ASSERT_TRUE(tmux.waitForText("per line"));
    EXPECT_TRUE(screenHas(tmux.screen(), "  1 \u2502"));
    EXPECT_TRUE(screenHas(tmux.screen(), "  3 \u2502"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Calls per day"));
    tmux.sendKeys({"M-d"});  // its key opens it again, on the calls read
    ASSERT_TRUE(tmux.waitForText("Tue 22 Dec 2026: 5 calls"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

}  // namespace
}  // namespace e2e
