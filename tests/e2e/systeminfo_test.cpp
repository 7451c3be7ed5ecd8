// System Information on the demo site: a left click on the memory figure.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "e2e_fixture.h"
#include "support/screen.h"

namespace e2e {
namespace {

// A press and then a release of the left button at a cell (0-based), as xterm reports them.
void leftClick(TmuxSession& tmux, int column, int row) {
    const std::string at = {static_cast<char>(33 + column), static_cast<char>(33 + row)};
    tmux.sendBytes("\x1b[M " + at);
    tmux.sendBytes("\x1b[M#" + at);
}

TEST_F(OnTheDemoSite, ALeftClickOnTheMemoryFigureShowsSystemInformation) {
    ASSERT_TRUE(viewerUp(tmux));
    ASSERT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) {
        return tmux.paneFormat("#{mouse_any_flag}") == "1";
    }));
    leftClick(tmux, 76, 24);
    ASSERT_TRUE(tmux.waitForText("System Information"));
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::vector<std::string> rows = tmux.screen();
    EXPECT_TRUE(screenHas(rows, std::string("Host       ") + host)) << TmuxSession::joined(rows);
    EXPECT_TRUE(screenHas(rows, "Up         ")) << TmuxSession::joined(rows);
    EXPECT_TRUE(screenHas(rows, "Load       ")) << TmuxSession::joined(rows);
    EXPECT_TRUE(screenHas(rows, " available of ")) << TmuxSession::joined(rows);
    // The demo site's outbound, logs and BBS lie in one directory, on one file system.
    EXPECT_TRUE(screenHas(rows, "Outbound, Logs, BBS ")) << TmuxSession::joined(rows);
    EXPECT_TRUE(screenHas(rows, " free of ")) << TmuxSession::joined(rows);
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("System Information"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

}  // namespace
}  // namespace e2e
