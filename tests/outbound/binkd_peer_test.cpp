// The outbound of real binkd nodes: the list shows the files and busy flags binkd
// makes, an action on a node binkd holds busy (in session, or after it was killed) is
// refused as for the modem mailer, and binkd keeps off a node whose flag we hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "outbound/actions.h"
#include "outbound/busyflags.h"
#include "outbound/outbounddir.h"
#include "support/binkdaccount.h"
#include "support/binkdscenarios.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"

namespace outbound {
namespace {

namespace fs = std::filesystem;
using binkdpeer::BinkdNode;
using binkdpeer::BinkdScenarios;

#define SKIP_WITHOUT_BINKD()               \
    if (binkdpeer::binkdProgram().empty()) \
    GTEST_SKIP() << "binkd is not installed (Debian package binkd)"

OutboundSite siteOf(const BinkdNode& node) {
    return {node.dir() + "out", 2};
}

// File name -> kind column, as the list shows a node's outbound.
std::vector<std::pair<std::string, std::string>> listed(const BinkdNode& node) {
    std::vector<std::pair<std::string, std::string>> rows;
    const auto list = TOutboundDir::Open(siteOf(node), node.dir() + "out", {});
    for (const TOutboundEntry& e : *list)
        if (!e.isNavigation()) rows.emplace_back(e.Name, StatusText(e));
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> files(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

FlagResult takeFlag(const BinkdNode& node, const NodeAddress& of) {
    BusyFlags flags(siteOf(node));
    return flags.take({{of, node.outbound()}});
}

// Alt+C to hold on name in node's outbound, run headless; what the last box said.
std::string changeToHold(const BinkdNode& node, const std::string& name) {
    tv::TMemoryBackend backend{tv::TPoint{80, 25}};
    RecordingProgram program{backend};
    auto list = TOutboundDir::Open(siteOf(node), node.dir() + "out", {});
    for (TOutboundEntry& e : *list) {
        if (e.Name != name) continue;
        backend.pushKey('h');
        backend.pushKey(tv::kbEnter);
        backend.pushIdle(1);
        backend.pushKey(tv::kbEnter);  // the warning
        NodeSources sources;
        sources.mainZone = 2;
        EXPECT_FALSE(ChangeFlavour(program, siteOf(node), sources, e));
    }
    std::string shown;
    if (!program.shots.empty())
        for (const std::string& row : program.shots.back().rows)
            shown += row;
    return shown;
}

constexpr NodeAddress kA{2, 5020, 1, 0};
constexpr NodeAddress kB{2, 5020, 2, 0};
constexpr NodeAddress kC{2, 5020, 3, 0};

TEST(BinkdPeer, BinkdsFilesAndBusyFlagsInTheListAndActionsOnBusyNodes) {
    SKIP_WITHOUT_BINKD();
    TempDir dir;
    BinkdScenarios run(dir.path());
    ASSERT_TRUE(run.start()) << run.failure();
    // The poll binkd leaves for a node it could not reach.
    ASSERT_EQ(run.site.poll(run.a, "2:5020/9"), 0);

    binkdpeer::BinkdProcess* large = run.largeSendUnderWay();
    ASSERT_NE(large, nullptr) << run.failure();
    // In session both hold the other's node busy; the caller's .csy is not an
    // outbound file of the list.
    EXPECT_EQ(files(run.a.outbound()), (std::vector<std::string>{"139c0002.bsy", "139c0002.csy",
                                                                 "139c0002.flo", "139c0009.dlo"}));
    EXPECT_EQ(listed(run.a), (std::vector<std::pair<std::string, std::string>>{
                                 {"139c0002.bsy", "Busy  "},
                                 {"139c0002.flo", "Att  N"},
                                 {"139c0009.dlo", "Att  D"},
                             }));
    EXPECT_EQ(listed(run.b), (std::vector<std::pair<std::string, std::string>>{
                                 {"139c0001.bsy", "Busy  "},
                             }));
    for (const auto& [node, of] :
         {std::pair<const BinkdNode*, NodeAddress>{&run.a, kB}, {&run.b, kA}}) {
        const FlagResult r = takeFlag(*node, of);
        EXPECT_EQ(r.status, FlagResult::Status::busy) << node->dir();
        EXPECT_EQ(r.message, AddressText(of) + " is busy; nothing changed");
    }
    const std::vector<std::string> before = files(run.a.outbound());
    EXPECT_NE(changeToHold(run.a, "139c0002.flo").find("2:5020/2.0 is busy; nothing changed"),
              std::string::npos);
    EXPECT_EQ(files(run.a.outbound()), before);

    // Killed, the caller leaves its flags: the node stays busy until the sysop
    // removes them. The answering side removes its own.
    large->kill();
    ASSERT_TRUE(run.site.waitForLog(run.b, "rc("));  // its session process has ended
    EXPECT_EQ(files(run.a.outbound()), before);
    EXPECT_EQ(takeFlag(run.a, kB).status, FlagResult::Status::busy);
    EXPECT_NE(changeToHold(run.a, "139c0002.flo").find("2:5020/2.0 is busy; nothing changed"),
              std::string::npos);
    EXPECT_EQ(files(run.a.outbound()), before);
    EXPECT_TRUE(listed(run.b).empty());
    EXPECT_EQ(takeFlag(run.b, kA).status, FlagResult::Status::taken);

    // A session that ended leaves nothing that holds its node.
    ASSERT_EQ(run.site.poll(run.c, "2:5020/2"), 0);
    EXPECT_TRUE(files(run.c.outbound()).empty());
    EXPECT_EQ(takeFlag(run.c, kB).status, FlagResult::Status::taken);
    EXPECT_EQ(takeFlag(run.b, kC).status, FlagResult::Status::taken);
}

// While this program holds a node's flag, binkd neither calls it nor lets it in, and
// the mail for it stays where it is.
TEST(BinkdPeer, BinkdKeepsOffANodeWhoseFlagWeHold) {
    SKIP_WITHOUT_BINKD();
    TempDir dir;
    BinkdScenarios run(dir.path());
    ASSERT_TRUE(run.start()) << run.failure();
    run.queuePacket(run.b, run.a, ".hut");
    {
        BusyFlags held(siteOf(run.a));
        ASSERT_EQ(held.take({{kB, run.a.outbound()}}).status, FlagResult::Status::taken);
        ASSERT_EQ(run.site.poll(run.a, "2:5020/2"), 0);
        EXPECT_EQ(run.a.log().find("call to"), std::string::npos) << run.a.log();
    }
    {
        BusyFlags held(siteOf(run.b));
        ASSERT_EQ(held.take({{kA, run.b.outbound()}}).status, FlagResult::Status::taken);
        ASSERT_EQ(run.site.poll(run.a, "2:5020/2"), 0);
        EXPECT_TRUE(fs::exists(run.b.outbound() + "139c0001.hut"));
    }
    ASSERT_EQ(run.site.poll(run.a, "2:5020/2"), 0);
    EXPECT_FALSE(fs::exists(run.b.outbound() + "139c0001.hut"));
    run.site.stopServers();

    std::vector<std::string> calls;
    for (const binkdpeer::BinkdSession& s : binkdpeer::binkdAccount(run.a.log()))
        calls.push_back(describe(s));
    const std::string toB = "to 2:5020/2@fidonet \"Bob Sysop\"";
    const int64_t packet = run.packetSize(run.b, run.a);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         toB + " failed S/R 0/0 (0/0)",
                         toB + " OK S/R 0/1 (0/" + std::to_string(packet) + ")",
                     }))
        << run.a.log();
    std::vector<std::string> answered;
    for (const binkdpeer::BinkdSession& s : binkdpeer::binkdAccount(run.b.log()))
        answered.push_back(describe(s));
    const std::string fromA = "from 2:5020/1@fidonet \"Alice Sysop\"";
    EXPECT_EQ(answered, (std::vector<std::string>{
                            fromA + " failed S/R 0/0 (0/0)",
                            fromA + " OK S/R 1/0 (" + std::to_string(packet) + "/0)",
                        }))
        << run.b.log();
}

}  // namespace
}  // namespace outbound
