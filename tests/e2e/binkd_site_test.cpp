// A site with real binkd nodes: `--list-calls` lists the sessions of their logs among
// the modem calls and BBS visits, and the Outbound Manager, on an outbound binkd shares,
// shows the busy flag of a node binkd is in session with and refuses an action on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "platform/clock.h"
#include "support/binkdaccount.h"
#include "support/binkdscenarios.h"
#include "support/screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

#define SKIP_WITHOUT_BINKD()               \
    if (binkdpeer::binkdProgram().empty()) \
    GTEST_SKIP() << "binkd is not installed (Debian package binkd)"

// The list line of a session binkd reported, on the given line, dated this year.
std::string listLine(const binkdpeer::BinkdSession& s, int line, const char* year) {
    const std::string bar = "\u2502";
    const std::string name = !s.sysop.empty() ? s.sysop : s.address;
    return std::string(s.outgoing ? "Out" : "In ") + bar + std::to_string(line) + bar +
           s.start.substr(0, 6) + " " + year + bar + s.start.substr(7) + bar + name;
}

TEST(EndToEnd, ListCallsListsTheSessionsOfRealBinkdLogsInTheirPlace) {
    SKIP_WITHOUT_BINKD();
    DemoSite site;
    binkdpeer::BinkdScenarios run(site.dir / "binkd/");
    ASSERT_TRUE(run.runAll()) << run.failure();
    // Two logs by one pattern, as a site names its rotated logs: their sessions of one
    // second are all listed. The third on a line of its own.
    site.addConfigLine("BINKDLOG " + site.dir / "binkd/[ab]/binkd.log");
    site.addConfigLine("BINKDLOG " + run.c.logPath() + " 2");

    std::vector<std::string> expected;
    std::set<std::string> names;
    char year[4];
    std::snprintf(year, sizeof year, "%02d", platform::localNow().year % 100);
    for (const auto& [node, line] : {std::pair{&run.a, 0}, {&run.b, 0}, {&run.c, 2}})
        for (const binkdpeer::BinkdSession& s : binkdpeer::binkdAccount(node->log())) {
            expected.push_back(listLine(s, line, year));
            names.insert(!s.sysop.empty() ? s.sysop : s.address);
        }
    std::vector<std::string> args = {"env"};
    for (const auto& [key, value] : site.env)
        args.push_back(key + "=" + value);
    args.insert(args.end(), {site.program(), "--list-calls"});
    std::string output;
    ASSERT_EQ(runProgram(args, &output), 0) << output;

    std::vector<std::string> listed, times;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t name = line.rfind("\u2502");
        if (name == std::string::npos || names.count(line.substr(name + 3)) == 0) continue;
        listed.push_back(line);
        times.push_back(line.substr(line.find(" " + std::string(year) + "\u2502") + 6, 8));
    }
    // In their place in time.
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << output;
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected) << output;
}

// The call list on a site with a real binkd log: the last session, which binkd's stop cut
// off, opens with its own lines only, and F2 saves exactly those.
TEST(EndToEnd, CallListOpensASessionOfARealBinkdLogWithItsLinesOnly) {
    SKIP_WITHOUT_TMUX();
    SKIP_WITHOUT_BINKD();
    DemoSite site;
    binkdpeer::BinkdScenarios run(site.dir / "binkd/");
    ASSERT_TRUE(run.runAll()) << run.failure();
    site.addConfigLine("BINKDLOG " + run.b.logPath());
    const std::vector<binkdpeer::BinkdSession> sessions = binkdpeer::binkdAccount(run.b.log());
    ASSERT_FALSE(sessions.empty());
    const binkdpeer::BinkdSession& last = sessions.back();

    TmuxSession tmux{site.dir.path(), {site.program()}, site.env};
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    tmux.sendKeys({"End", "Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailIn] " + last.start.substr(0, 6)));
    EXPECT_TRUE(screenHas(tmux.screen(), "Alice Sysop"));
    ASSERT_TRUE(tmux.waitForText("got signal #15."));

    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Save entry to file"));
    tmux.type("session.txt");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Saved as"));
    tmux.sendKeys({"Enter"});
    std::string lines;
    for (const std::string& line : last.lines)
        lines += line + "\r\n";
    EXPECT_EQ(DemoSite::read(site.dir / "session.txt"), lines);

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    closeListAndQuit(tmux);
}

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
