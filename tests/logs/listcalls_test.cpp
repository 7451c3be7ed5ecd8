/*
 * Runs the call listing over logs in a temporary directory and checks both streams it writes to.
 * Calls go to the first, a line each, sorted by time across all logs and turned from code page 437
 * into UTF-8; logs that are empty or cannot be opened are told on the second. The last test checks
 * that conversion alone, byte by byte.
 */
#include "logs/listcalls.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <sstream>

#include "log_fixture.h"
#include "support/temp_dir.h"

namespace {

// A log that gives no calls must not stop the others from being listed: the result counts just the
// two calls found.
TEST(ListCalls, PrintsTheListLinesInUtf8AndEmptyAndUnreadableLogsOnTheErrorStream) {
    TempDir dir;
    logs::NodeLogNames mcm, ra;
    mcm[0] = dir.write("MCM1.LOG", logtest::joinCrLf({
                                       "+ 10:00:00  McMail coming up (17 Jun 1997)",
                                       "~ 10:00:10  Serial: ATA",
                                       "+ 10:00:20  Serial: CONNECT 1",
                                       "+ 10:00:21  Sysop J\x81rgen M\x81ller",
                                       "+ 10:01:00  Hang up the line",
                                   }));
    mcm[1] = dir.write("MCM2.LOG", "");
    mcm[2] = dir / "MCM3.LOG";
    // Index 9 is node 10, the last one the count of 10 passed below still takes in.
    ra[9] = dir.write("RA10.LOG", logtest::joinCrLf({
                                      "----------  Tue 17 Jun 97",
                                      "+ 09:00:20  Hans on-line at 2400",
                                  }));
    std::ostringstream out, err;
    const size_t calls = logs::listCalls(logs::perNodeLogs(mcm, ra), 10, logtest::kToday, out, err);
    EXPECT_EQ(calls, 2u);
    EXPECT_EQ(out.str(),
              "BBS\u250210\u250217 Jun 97\u250209:00:20\u2502Hans\n"
              "In \u25021\u250217 Jun 97\u250210:00:20\u2502J\u00fcrgen M\u00fcller\n");
    // The complaints come in the order of the nodes: first the empty log of node 2, then the
    // absent one of node 3.
    EXPECT_EQ(err.str(),
              *mcm[1] + " has a length of 0 bytes.\n" + *mcm[2] + ": No such file or directory\n");
}

// binkd's sessions take their place in time among the modem calls; its pattern is
// matched when the calls are listed.
TEST(ListCalls, BinkdSessionsTakeTheirPlaceAmongTheOtherCalls) {
    TempDir dir;
    logs::NodeLogNames mcm, ra;
    mcm[0] = dir.write("MCM1.LOG", logtest::joinCrLf({
                                       "+ 17 Jun 10:00:10  Serial: ATA",
                                       "+ 17 Jun 10:00:20  Serial: CONNECT 1",
                                       "+ 17 Jun 10:00:21  Sysop Hans",
                                       "+ 17 Jun 10:01:00  Hang up the line",
                                   }));
    const std::string binkd = dir.write("binkd.log",
                                        "+ 17 Jun 09:00:00 [5] call to 2:240/1@fidonet\n"
                                        "+ 17 Jun 11:00:00 [6] incoming session with x\n"
                                        "- 17 Jun 11:00:01 [6] ZYZ Ulrike\n");
    struct utimbuf times {};
    // The lines carry no year. The file's time lies on the day of its sessions, in the same year
    // as the test's today, so both lead to 2024.
    times.modtime = times.actime = 1718625600;  // 17 Jun 2024, noon
    ASSERT_EQ(utime(binkd.c_str(), &times), 0);
    logs::FormatLogNames logNames = logs::perNodeLogs(mcm, ra);
    // The 2 beside the pattern comes out as the line of both sessions. The first is listed under
    // the address it called, the second under the name in its third line.
    logNames.push_back({{dir / "binkd.*", 2}});
    std::ostringstream out, err;
    EXPECT_EQ(logs::listCalls(logNames, 2, logtest::kToday, out, err), 3u);
    EXPECT_EQ(out.str(),
              "Out\u25022\u250217 Jun 24\u250209:00:00\u25022:240/1@fidonet\n"
              "In \u25021\u250217 Jun 24\u250210:00:20\u2502Hans\n"
              "In \u25022\u250217 Jun 24\u250211:00:00\u2502Ulrike\n");
    EXPECT_EQ(err.str(), "");
}

// Sent raw, ESC followed by [2J would clear the screen. The bytes are shown as the code page's
// glyphs instead, an arrow for 0x1B and a bullet for 0x07.
TEST(ListCalls, ControlBytesOfALogNameDoNotReachTheTerminalRaw) {
    logs::NodeLogNames mcm, ra;
    mcm[0] = "/nowhere/\x1b[2J\x07MCM.LOG";
    std::ostringstream out, err;
    logs::listCalls(logs::perNodeLogs(mcm, ra), 1, logtest::kToday, out, err);
    EXPECT_EQ(err.str(), "/nowhere/\u2190[2J\u2022MCM.LOG: No such file or directory\n");
}

TEST(AppendCp437AsUtf8, ConvertsEveryByte) {
    std::string out;
    logs::appendCp437AsUtf8(out, std::string("a\xB3\x81\xDB\x01 ~\x7F", 8));
    EXPECT_EQ(out, "a\u2502\u00fc\u2588\u263a ~\u2302");
    // The function appends, so the string must be emptied before the next check.
    out.clear();
    // Built by count, as a literal holding only NUL would make an empty string. NUL comes out as a
    // blank.
    logs::appendCp437AsUtf8(out, std::string(1, '\0'));
    EXPECT_EQ(out, " ");
}

}  // namespace
