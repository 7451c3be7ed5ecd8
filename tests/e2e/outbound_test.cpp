// The Outbound Manager on the demo site: zones, marks, deletion, flavour changes, moves
// and a poll made from a line window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "support/mcmailint_record.h"
#include "support/screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The Outbound Manager on the demo site: its zones, a zone's files, a mark and the
// deletion of the marked file; the mailer sees it open in the fake node's record.
TEST_F(OnTheDemoSite, OutboundManagerListsTheZonesAndDeletesAMarkedFile) {
    ASSERT_TRUE(viewerUp(tmux));
    const fs::path marker = site.root / "out/099007f8.-02";
    ASSERT_TRUE(fs::exists(marker));

    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound Manager"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Outbound 1"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Outbound 2"));
    EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("[LOGLENS] Outboundmanager"));

    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:2448/2010.0"));
    EXPECT_TRUE(screenHas(tmux.screen(), " 2:2448/2020.0      FReq        0b"));
    tmux.sendKeys({"End", "DC"});
    ASSERT_TRUE(tmux.waitForText("*2:2448/2040.0      Try:02      0b"));
    tmux.sendKeys({"C-DC"});
    ASSERT_TRUE(tmux.waitForText("Delete all marked files ?"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("2:2448/2040.0"));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(fs::exists(site.root / "out/099007e4.REQ"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));
    EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("[LOGLENS]"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Moves the focus of the Outbound Manager's list from ".." down to the row holding text.
bool focusRow(TmuxSession& tmux, const std::string& text) {
    const std::vector<std::string> rows = tmux.screen();
    const ScreenPos top = findOnScreen(rows, "\u2502  ..");
    const ScreenPos row = findOnScreen(rows, text);
    if (!top.found() || !row.found() || row.y < top.y) return false;
    tmux.sendKeys({"Home"});
    for (int i = top.y; i < row.y; ++i)
        tmux.sendKeys({"Down"});
    return true;
}

TEST_F(OnTheDemoSite, OutboundManagerChangesAFlavourAndMovesAPacketToAnotherNode) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound 2"));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:2448/2020.0      Pkt  N"));

    // Normal to Hold: one row down in the flavours.
    ASSERT_TRUE(focusRow(tmux, " 2:2448/2020.0      Pkt  N"));
    tmux.sendKeys({"M-c"});
    ASSERT_TRUE(tmux.waitForText("Poll Node"));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:2448/2020.0      Pkt  H"));
    EXPECT_TRUE(fs::exists(site.root / "out/099007e4.HUT"));
    EXPECT_FALSE(fs::exists(site.root / "out/099007e4.OUT"));

    // The crash packet to a node of the nodelist, confirmed in its Node Info.
    ASSERT_TRUE(focusRow(tmux, " 2:2448/2010.0      Pkt  C"));
    tmux.sendKeys({"M-r"});
    ASSERT_TRUE(tmux.waitForText("Node input"));
    tmux.type("2:240/5832");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Wagner's Mailbox"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:240/5832.0       Pkt  C"));
    EXPECT_TRUE(fs::exists(site.root / "out/00f016c8.CUT"));
    EXPECT_FALSE(fs::exists(site.root / "out/099007da.CUT"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Alt+P in line 1's window makes a crash poll, which the Outbound Manager then lists.
TEST_F(OnTheDemoSite, PollFromALineWindowShowsUpInTheOutboundManager) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("Multiline Watcher"));

    tmux.sendKeys({"M-p"});
    ASSERT_TRUE(tmux.waitForText("Node input"));
    tmux.type("2:240/5840");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Ruhr Point"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Poll Node"));
    tmux.sendKeys({"Down", "Enter"});  // Crash
    ASSERT_TRUE(tmux.waitForTextGone("Poll Node"));
    EXPECT_TRUE(fs::exists(site.root / "out/00f016d0.clo"));  // in the case of "out"

    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound 2"));
    tmux.sendKeys({"Down", "Enter"});
    EXPECT_TRUE(tmux.waitForText(" 2:240/5840.0       Att  C      0b"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

}  // namespace
}  // namespace e2e
