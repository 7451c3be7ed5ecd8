// Flavour change and re-addressing while the file system fails them at the steps
// the move tests leave out: the outcome names the file, and no mail is lost.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "outbound/entrymove.h"
#include "outbound/outboundentry.h"
#include "platform/faultinjection.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

namespace fs = std::filesystem;
using platform::FileOp;
using Result = ActionOutcome::Result;

constexpr int kCrash = 1;  // flavour index: FLO becomes CLO

// A flow file of 2:1/2 and, when merging, the crash flow file it joins.
struct FlowSite {
    TempDir dir;
    explicit FlowSite(bool merge) {
        // The file name is net 1 and node 2 as four hex digits each.
        dir.write("OUT/00010002.FLO", "/mail/a.pkt\r\n^/mail/b.pkt\r\n");
        if (merge) dir.write("OUT/00010002.CLO", "/mail/c.pkt\r\n");
    }
    std::string out() const { return dir / "OUT/"; }
    // Maps each regular file, by its path below the site, to its contents. Relative paths let two
    // sites in different temporary directories compare equal. Directories are not listed, so an
    // empty one left behind has to be looked for separately.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file())
                names[e.path().string().substr(dir.path().size())] = TempDir::read(e.path());
        return names;
    }
    ActionOutcome act(const NodeAddress& to) const {
        const OutboundSite site{dir / "OUT", 2};
        auto e = TOutboundEntry::make({2, 1, 2, 0}, out(), "00010002.FLO");
        // The zone alone picks the action: a target in zone 2 changes the flavour to crash and
        // ignores the rest of the address; any other zone re-addresses the entry.
        const EntryMove move = to.Zone == 2 ? planFlavourChange(site, *e, kCrash, "")
                                            : planReaddress(site, *e, to, "");
        return performMove(move, *e, true);
    }
};

struct Case {
    const char* what;
    bool merge;
    NodeAddress to;
    FileOp op;
    const char* faulted;  // a name within the fault's path
    // The short reads use 0, as they must not make the action fail.
    int error;
    Result result;
    // {OUT} stands for the outbound, {SITE} for its parent; empty: as without the fault
    std::string message;
};

TEST(ActionFaults, EachFaultIsNamedAndLosesNoMail) {
    const NodeAddress same{2, 1, 2, 0};
    const NodeAddress otherZone{3, 1, 2, 0};
    const std::vector<Case> cases = {
        {"the source vanished after its listing", false, same, FileOp::openFile, "00010002.FLO",
         ENOENT, Result::failed, "cannot read {OUT}00010002.FLO: " + std::string(strerror(ENOENT))},
        {"the target cannot be read", true, same, FileOp::openFile, "00010002.CLO", EIO,
         Result::failed, "cannot read {OUT}00010002.CLO: " + std::string(strerror(EIO))},
        {"the busy flag cannot be made", false, same, FileOp::openFile, ".bsy", EACCES,
         Result::failed, "cannot write in {OUT}: " + std::string(strerror(EACCES))},
        {"no directory for the other zone", false, otherZone, FileOp::makeDirectory, "OUT.003",
         EACCES, Result::failed, "cannot make {SITE}OUT.003/: " + std::string(strerror(EACCES))},
        {"short reads of source and target", true, same, FileOp::readFile, "00010002", 0,
         Result::gone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A twin site runs the same action without a fault. It shows that the action succeeds on
        // its own, and its files, taken before and after, are the states the faulted site is
        // compared with.
        FlowSite clean(c.merge);
        const auto before = clean.files();
        const ActionOutcome done = clean.act(c.to);
        ASSERT_TRUE(done.result == Result::updated || done.result == Result::gone);

        FlowSite s(c.merge);
        ActionOutcome r;
        {
            const std::string name = c.faulted;
            // Limited to this block, so the fault is gone when the files are compared.
            platform::ScopedFault fault(
                c.op, [&](std::string_view p) { return p.find(name) != p.npos; }, c.error);
            r = s.act(c.to);
            // With short reads the outcome equals the clean one, so only the hit count shows that
            // the fault was met at all.
            EXPECT_GE(fault.hits(), 1);
        }
        EXPECT_EQ(r.result, c.result);
        if (c.message.empty()) {
            EXPECT_EQ(s.files(), clean.files());
            continue;
        }
        std::string message = c.message;
        // The paths are known only at run time; 5 and 6 are the lengths of the placeholders.
        if (const size_t at = message.find("{OUT}"); at != std::string::npos)
            message.replace(at, 5, s.out());
        if (const size_t at = message.find("{SITE}"); at != std::string::npos)
            message.replace(at, 6, s.dir.path());
        EXPECT_EQ(r.message, message);
        EXPECT_EQ(s.files(), before);  // the source and any target as they were
    }
}

TEST(ActionFaults, AMovedSourceThatCannotBeDeletedIsNamedAndItsMailIsInTheTarget) {
    FlowSite clean(true);
    ASSERT_EQ(clean.act({2, 1, 2, 0}).result, Result::gone);
    FlowSite s(true);
    platform::ScopedFault undeletable(
        FileOp::removeFile, [](std::string_view p) { return p.find("00010002.FLO") != p.npos; },
        EACCES);
    const ActionOutcome r = s.act({2, 1, 2, 0});
    EXPECT_EQ(undeletable.hits(), 1);
    EXPECT_EQ(r.result, Result::gone);
    // The expected name has a dot before and after 00010002.FLO, so the source goes by another
    // name when its deletion fails. The text after that is left open, hence the comparison of the
    // beginning only.
    EXPECT_EQ(r.message.rfind("cannot delete " + s.out() + ".00010002.FLO.", 0), 0u) << r.message;
    // The merged target must match the clean merge, neither short of mail nor holding it twice.
    EXPECT_EQ(TempDir::read(s.out() + "00010002.CLO"), TempDir::read(clean.out() + "00010002.CLO"));
}

TEST(ActionFaults, ARefusedOrFailedMoveLeavesNoDirectoryBehind) {
    const NodeAddress point{5, 1, 2, 3};  // its zone and point directories are new
    struct Case {
        const char* what;
        const char* busyFlag;  // below the site, or none
        FileOp op;
        Result result;
    };
    const Case cases[] = {
        {"the source's node is busy", "OUT/00010002.bsy", FileOp::openFile, Result::busy},
        {"the disk fills up", nullptr, FileOp::writeFile, Result::failed},
        {"the flag cannot be made", nullptr, FileOp::openFile, Result::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowSite s(false);
        if (c.busyFlag != nullptr) s.dir.write(c.busyFlag, "");
        // Taken after the busy flag is written, so that flag must still be there afterwards.
        const auto before = s.files();
        ActionOutcome r;
        {
            // The flag in the new point directory, or the target written there.
            platform::ScopedFault fault(
                c.op,
                [&](std::string_view p) {
                    // In the busy case nothing is faulted, since the flag file on disk alone must
                    // stop the move.
                    return c.busyFlag == nullptr && p.find("OUT.005/") != p.npos;
                },
                ENOSPC);
            r = s.act(point);
        }
        EXPECT_EQ(r.result, c.result) << r.message;
        EXPECT_EQ(s.files(), before);
        // files() does not show empty directories, so the new zone directory is checked by name.
        EXPECT_FALSE(fs::exists(s.dir / "OUT.005"));
    }
    // Done, the directories stay.
    FlowSite s(false);
    EXPECT_EQ(s.act(point).result, Result::gone);
    // Zone 5 gives the suffix 005, and point 3 a file named by eight hex digits in the node's PNT
    // directory.
    EXPECT_TRUE(fs::exists(s.dir / "OUT.005/00010002.PNT/00000003.FLO"));
}

}  // namespace
}  // namespace outbound
