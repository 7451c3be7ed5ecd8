// A move killed part-way: when the zone is listed again, the mail comes back under
// its name or, when the target already holds it, the move is finished; the dead
// run's busy flags go. A peer's flag keeps its node's files as they are.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "outbound/busyflags.h"
#include "outbound/entrymove.h"
#include "outbound/outbounddir.h"
#include "platform/faultinjection.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

namespace fs = std::filesystem;
using platform::FileOp;

constexpr int kCrash = 1;
const std::string kSource = "/mail/a.pkt\r\n";
const std::string kTarget = "/mail/c.pkt\r\n";

std::map<std::string, std::string> filesOf(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir / "OUT"))
        files[e.path().filename().string()] = TempDir::read(e.path().string());
    return files;
}

// Runs the flavour change of OUT/00010002.FLO to crash in a child that is killed at
// the first step op takes on a path holding faulted; the child's process id.
pid_t killedMove(const TempDir& dir, FileOp op, const std::string& faulted) {
    const pid_t child = ::fork();
    if (child == 0) {
        platform::ScopedFault kill(
            op,
            [&](std::string_view path) {
                if (path.find(faulted) != std::string_view::npos) ::raise(SIGKILL);
                return false;
            },
            0);
        const OutboundSite site{dir / "OUT", 2};
        auto e = TOutboundEntry::make({2, 1, 2, 0}, dir / "OUT/", "00010002.FLO");
        performMove(planFlavourChange(site, *e, kCrash, ""), *e, true);
        ::_exit(0);  // not killed: the test sees the files moved
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    return child;
}

TEST(MoveRecovery, AMoveKilledPartWayIsPutRightWhenTheZoneIsListed) {
    struct Case {
        const char* what;
        FileOp op;
        const char* faulted;
        std::map<std::string, std::string> after;
    };
    const Case cases[] = {
        {"killed while the target is written",
         FileOp::writeFile,
         "00010002.CLO",
         {{"00010002.CLO", kTarget}, {"00010002.FLO", kSource}}},
        {"killed once the target holds the mail",
         FileOp::removeFile,
         "00010002.FLO",
         {{"00010002.CLO", kTarget + kSource}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("OUT/00010002.FLO", kSource);
        dir.write("OUT/00010002.CLO", kTarget);
        const pid_t dead = killedMove(dir, c.op, c.faulted);
        // Cut off: the source under its private name, the dead run's flag beside it.
        const auto left = filesOf(dir);
        EXPECT_EQ(left.count("00010002.FLO"), 0u);
        ASSERT_EQ(left.count("00010002.bsy"), 1u);
        EXPECT_EQ(left.at("00010002.bsy").rfind("LOGLENS " + std::to_string(dead) + "\r\n", 0), 0u);

        const auto list = TOutboundDir::Open({dir / "OUT", 2}, dir / "OUT", {});
        EXPECT_EQ(filesOf(dir), c.after);
    }
}

TEST(MoveRecovery, ANodeWithALiveFlagIsLeftAlone) {
    for (const char* flag : {"00010002.bsy", "00010002.CSY"}) {
        SCOPED_TRACE(flag);
        TempDir dir;
        dir.write("OUT/00010002.FLO", kSource);
        dir.write("OUT/00010002.CLO", kTarget);
        killedMove(dir, FileOp::writeFile, "00010002.CLO");
        dir.write(std::string("OUT/") + flag, "a peer's");  // binkd's flag, no pid of ours
        auto expected = filesOf(dir);
        if (std::string(flag) != "00010002.bsy") expected.erase("00010002.bsy");  // ours, dead
        const auto list = TOutboundDir::Open({dir / "OUT", 2}, dir / "OUT", {});
        EXPECT_EQ(filesOf(dir), expected);
    }
}

TEST(MoveRecovery, OurFlagsSayWhoMadeThemAndWhatTheirMoveDid) {
    const auto own = ownFlagOf("LOGLENS 4242\r\ndone .00010002.FLO.aside-x\r\n");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->pid, 4242);
    EXPECT_EQ(own->lines, std::vector<std::string>{"done .00010002.FLO.aside-x"});
    for (const char* theirs : {"", "12345\n", "LOGLENS \r\n", "LOGLENS 12a\r\n", "binkd 1\n"})
        EXPECT_FALSE(ownFlagOf(theirs)) << theirs;
}

}  // namespace
}  // namespace outbound
