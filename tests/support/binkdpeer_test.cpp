// The sessions of every kind between real binkd nodes, as binkd itself reports them in
// its logs: what the log analysis is measured against.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/binkdaccount.h"
#include "support/binkdscenarios.h"
#include "support/temp_dir.h"

namespace binkdpeer {
namespace {

// Turns a whole log into one string per session, in the order binkdAccount returns them, so that a
// missing, extra or reordered session fails the comparison as surely as a wrong figure.
std::vector<std::string> described(const std::string& log) {
    std::vector<std::string> rows;
    for (const BinkdSession& s : binkdAccount(log))
        rows.push_back(describe(s));
    return rows;
}

// Has to match the tail that describe() writes character for character: figures(2, 1, 10, 5) gives
// " S/R 2/1 (10/5)", the file counts first, then the bytes, sent before received.
std::string figures(int sent, int received, int64_t sentBytes, int64_t receivedBytes) {
    return " S/R " + std::to_string(sent) + "/" + std::to_string(received) + " (" +
           std::to_string(sentBytes) + "/" + std::to_string(receivedBytes) + ")";
}

TEST(BinkdPeer, SessionsOfEveryKindAsBinkdReportsThem) {
    if (binkdProgram().empty()) GTEST_SKIP() << "binkd is not installed (Debian package binkd)";
    TempDir dir;
    BinkdScenarios run(dir.path());
    // runAll stops the servers before it returns, so B's log is complete when it is read below.
    ASSERT_TRUE(run.runAll()) << run.failure();
    using S = BinkdScenarios;
    // The packet sizes follow from the nodes' names and addresses, so they are computed instead of
    // being constants like the file sizes.
    const int64_t ab = run.packetSize(run.a, run.b), ba = run.packetSize(run.b, run.a),
                  cb = run.packetSize(run.c, run.b);
    const std::string toB = "to 2:5020/2@fidonet \"Bob Sysop\"";
    const std::string fromA = "from 2:5020/1@fidonet \"Alice Sysop\"";
    const std::string fromC = "from 2:5020/3@fidonet \"Carol Sysop\"";
    const std::string none = figures(0, 0, 0, 0);

    EXPECT_EQ(described(run.a.log()),
              (std::vector<std::string>{
                  toB + " OK" + none,
                  toB + " OK" + figures(2, 2, ab + S::kReportSize, ba + S::kNodelistSize),
                  "to 2:5020/9@fidonet \"\" refused" + none,
                  toB + " OK" + figures(1, 0, S::kSlowSize, 0),
                  toB + " cut off" + none,
              }))
        << run.a.log();
    // B's figures mirror A's: what A sent is what B received. Rows stand in the order in which
    // sessions begin, so A's slow file comes before C's packet, whose call starts while that file
    // is under way.
    EXPECT_EQ(described(run.b.log()),
              (std::vector<std::string>{
                  fromA + " OK" + none,
                  fromA + " OK" + figures(2, 2, ba + S::kNodelistSize, ab + S::kReportSize),
                  fromC + " OK" + figures(0, 1, 0, S::kPhotoSize),
                  fromC + " failed" + none,
                  fromA + " OK" + figures(0, 1, 0, S::kSlowSize),
                  fromC + " OK" + figures(0, 1, 0, cb),
                  fromA + " failed" + none,
              }))
        << run.b.log();
    // The photo is removed once sent, so C's last call carries the packet alone.
    EXPECT_EQ(described(run.c.log()), (std::vector<std::string>{
                                          toB + " OK" + figures(1, 0, S::kPhotoSize, 0),
                                          toB + " failed" + none,
                                          toB + " OK" + figures(1, 0, cb, 0),
                                      }))
        << run.c.log();
}

// The account read from the kept logs, for the cases the runs above do not make.
TEST(BinkdPeer, AccountOfTheKeptLogs) {
    struct Case {
        const char* file;
        std::vector<std::string> sessions;
    };
    const std::string none = figures(0, 0, 0, 0);
    // An empty list means that the log must yield no session at all.
    const Case cases[] = {
        // Dropped before it knew the remote: "done (?, failed, ...)".
        {"in-aka-busy.log", {"from 2:5020/1@fidonet \"Alice Sysop\" failed" + none}},
        {"out-remote-busy.log", {"to 2:5020/2@fidonet \"Bob Sysop\" failed" + none}},
        {"out-node-busy-here.log", {}},
        // The poll of a dead node runs beside the killed call.
        {"out-killed-mid-transfer.log",
         {"to 2:5020/2@fidonet \"Bob Sysop\" cut off" + none,
          "to 2:5020/9@fidonet \"\" refused" + none}},
    };
    for (const Case& c : cases) {
        const std::string log = TempDir::read(std::string(LOGLENS_BINKD_FIXTURES) + c.file);
        // Without this check an empty log would pass for the case that expects no sessions.
        ASSERT_FALSE(log.empty()) << c.file;
        EXPECT_EQ(described(log), c.sessions) << c.file;
    }
}

}  // namespace
}  // namespace binkdpeer
