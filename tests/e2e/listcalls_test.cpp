// --list-calls --format in a terminal on the demo site: the records a pipe receives, and a
// format it does not know.

#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixture.h"

namespace e2e {
namespace {

TEST(EndToEnd, ListCallsWritesCsvAndJsonAndRefusesAnUnknownFormat) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    // The demo site's first call, a BBS visit of line 3, as the list shows it first.
    TmuxSession tmux(site.dir.path(),
                     {"sh", "-c",
                      "\"$0\" --list-calls --format=csv | head -2 | cut -d, -f1-5,7-8; "
                      "\"$0\" --list-calls --format=json | "
                      "jq -r 'length, (.[0] | .name, (.log | split(\"/\") | last))'; "
                      "\"$0\" --list-calls --format=xml; echo \"exit $?\"",
                      site.program()},
                     site.env);
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    ASSERT_TRUE(tmux.waitForText("exit 2", kStartWait));
    // From the csv header on (the pane's shell writes a line before the program).
    std::vector<std::string> rows = tmux.screen();
    const auto header = std::find(rows.begin(), rows.end(), "kind,line,date,time,name,start,end");
    ASSERT_NE(header, rows.end()) << TmuxSession::joined(rows);
    rows.erase(rows.begin(), header);
    // The log's path (its column cut, its last part from jq) depends on where the site is.
    EXPECT_EQ(rowOf(rows, 0), "kind,line,date,time,name,start,end");
    EXPECT_EQ(rowOf(rows, 1), "BBS,3,2026-12-21,08:41:50,Peter Schneider,35,113");
    EXPECT_EQ(rowOf(rows, 2), "13");
    EXPECT_EQ(rowOf(rows, 3), "Peter Schneider");
    EXPECT_EQ(rowOf(rows, 4), "RA3.LOG");
    EXPECT_EQ(rowOf(rows, 5), "loglens: unknown format for --format: \"xml\" (text, csv or json)");
}

}  // namespace
}  // namespace e2e
