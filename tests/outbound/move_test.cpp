// Moving mail between outbound files: the new contents, the busy flags and the
// protocol that keeps the source until the target holds its mail.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outbound/busyflags.h"
#include "outbound/entrymove.h"
#include "outbound/filemove.h"
#include "outbound/mergecontent.h"
#include "platform/faultinjection.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

namespace fs = std::filesystem;

// Checks the moving of mail from its parts up to the whole: header rewriting, joining of packets
// and flow lines, busy flags, then moveInto with its failures and cancels, and finally the
// planning of a new address. The content tests work on strings in memory, the others on files in a
// temporary directory. Packets are made of patterned headers and single letters, so a comparison
// shows which file a byte came from. MoveSite sets up a source for moveInto, and its sorted
// listings before and after a move reveal temporary or renamed files left behind.
uint16_t word(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// A header whose every byte tells its offset, so that a byte moved or changed shows.
std::string header() {
    std::string h;
    // From 0x40 upwards no byte is zero, so the end of a bare header cannot pass for the two zeros
    // that close a packet.
    for (size_t i = 0; i < kPacketHeaderSize; ++i)
        h += static_cast<char>(0x40 + i);
    return h;
}

std::string packet(const std::string& messages) {
    // The count form is needed for the closing zeros: a literal "\0\0" would be taken as an empty
    // string.
    return header() + messages + std::string(2, '\0');
}

TEST(PacketHeader, TakesTheNewDestinationAndPasswordAndKeepsTheRest) {
    struct Case {
        std::string password;
        std::string stored;  // the eight bytes at 26
    };
    // The field is always filled to eight bytes: SECRET gets two zeros, LONGPASSWORD is cut after
    // eight characters, and an empty password clears what stood there.
    const std::vector<Case> cases = {
        {"", std::string(8, '\0')},
        {"SECRET", std::string("SECRET") + std::string(2, '\0')},
        {"LONGPASSWORD", "LONGPASS"},
    };
    // Eight different bytes, so swapped bytes or swapped fields show.
    const NodeAddress b{0x0304, 0x0506, 0x0708, 0x090a};
    for (const Case& c : cases) {
        // The bytes after the header must not come back: the result is the header alone.
        const std::string out = rewritePacketHeader(header() + "rest", c.password, b);
        ASSERT_EQ(out.size(), kPacketHeaderSize);
        EXPECT_EQ(word(out, 2), b.Node);
        EXPECT_EQ(word(out, 22), b.Net);
        EXPECT_EQ(out.substr(26, 8), c.stored);
        // The zone is stored twice, at 36 and at 48, and both copies have to follow.
        EXPECT_EQ(word(out, 36), b.Zone);
        EXPECT_EQ(word(out, 48), b.Zone);
        EXPECT_EQ(word(out, 52), b.Point);
        const std::string original = header();
        for (size_t i = 0; i < kPacketHeaderSize; ++i) {
            // The 18 bytes that may change; everything else must keep the value of its offset.
            const bool rewritten = i == 2 || i == 3 || i == 22 || i == 23 || (i >= 26 && i < 34) ||
                                   i == 36 || i == 37 || i == 48 || i == 49 || i == 52 || i == 53;
            if (!rewritten) {
                EXPECT_EQ(out[i], original[i]) << "offset " << i;
            }
        }
    }
}

TEST(PacketMerge, JoinsCompletePacketsAndRefusesTheOthers) {
    struct Case {
        const char* what;
        std::string source;
        std::optional<std::string> target;
        std::string error;  // empty: joined
        // Whether the error lies in the target, so that a message can name the right file.
        bool targetFault;
    };
    // Without a target the source only needs a full header. With one, both must be closed by two
    // zeros after the header, because the join cuts between them. The 59 zeros end in two zeros
    // but are one byte short of header and close, so the length is tested as well as the end.
    const std::vector<Case> cases = {
        {"source shorter than a header", header().substr(0, 57), std::nullopt,
         "is shorter than a packet header", false},
        {"a bare header is copied", header(), std::nullopt, "", false},
        {"source not closed", header() + "AB", packet("T"), "is not a complete packet", false},
        {"source of a header alone", header(), packet("T"), "is not a complete packet", false},
        {"target not closed", packet("S"), header() + "T\x01", "is not a complete packet", true},
        {"target shorter than 60 bytes", packet("S"), std::string(59, '\0'),
         "is not a complete packet", true},
        {"both complete", packet("S"), packet("T"), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BytesSource source(c.source);
        const std::optional<BytesSource> target =
            c.target ? std::optional<BytesSource>(*c.target) : std::nullopt;
        // A null target means that there is no file to join with.
        const PlannedContent out =
            CopyPacket(source, target ? &*target : nullptr, "PW", {2, 3, 4, 0});
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.targetFault, c.targetFault);
        if (!c.error.empty()) continue;
        const std::optional<std::string> bytes = contentBytes(out);
        ASSERT_TRUE(bytes);
        // The size stated in the plan must agree with the bytes it really yields.
        EXPECT_EQ(static_cast<int64_t>(bytes->size()), out.size);
        if (c.target) {
            // The target's header, its messages, the source's, the closing zeros.
            EXPECT_EQ(*bytes, header() + "T" + "S" + std::string(2, '\0'));
        } else {
            // A source moved alone gets the new address and password in its header, and what
            // follows is copied unchanged. A joined target, above, keeps its own header, so "PW"
            // does not appear in it.
            EXPECT_EQ(*bytes, rewritePacketHeader(c.source, "PW", {2, 3, 4, 0}) +
                                  c.source.substr(kPacketHeaderSize));
        }
    }
}

TEST(FlowLines, PendingLinesKeepTheirBytesAndEndWithCrLf) {
    struct Case {
        const char* what;
        std::string target;
        std::string source;
        std::string result;
    };
    // Source lines that are empty or begin with ~ are dropped; the others are kept and ended with
    // CR LF. The target keeps its bytes, even a ~ line, and only an open last line is completed:
    // "old" gets CR LF, "old\r" just the LF. Of "\r\r\n" the last two bytes are the line end, and
    // the first CR belongs to the line.
    const std::vector<Case> cases = {
        {"LF source", "", "#/a/b\n~/sent\n\n^/c\n", "#/a/b\r\n^/c\r\n"},
        {"CR LF source, last line open", "", "C:\\X\\Y\r\n~C:\\SENT\r\nZ", "C:\\X\\Y\r\nZ\r\n"},
        {"target's lines untouched", "~old\n", "new\n", "~old\nnew\r\n"},
        {"target without a last line end", "old", "new\n", "old\r\nnew\r\n"},
        {"target ending between CR and LF", "old\r", "new\n", "old\r\nnew\r\n"},
        {"all sent: an empty file", "", "~a\r\n~b\n", ""},
        {"bytes as they are", "", "/a b\t\xe9\r\r\n", "/a b\t\xe9\r\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(appendFlowLines(c.target, c.source), c.result) << c.what;
}

TEST(BusyFlags, TakesFlagsInAddressOrderAndReleasesOnlyItsOwn) {
    TempDir dir;
    const std::string out = dir.path() + "OUT/";
    // take() does not make the directory; it has to be there before flags can be written.
    fs::create_directories(out);
    {
        BusyFlags flags({out, 2});
        // Asked for out of order and with 2:1/2 twice: one flag per node results, the lower
        // address first. The flags go when the object leaves this block.
        const FlagResult r =
            flags.take({{{2, 5, 6, 0}, out}, {{2, 1, 2, 0}, out}, {{2, 1, 2, 0}, out}});
        ASSERT_EQ(r.status, FlagResult::Status::taken) << r.message;
        EXPECT_EQ(flags.created(),
                  (std::vector<std::string>{out + "00010002.bsy", out + "00050006.bsy"}));
        EXPECT_TRUE(fs::exists(out + "00010002.bsy"));
    }
    EXPECT_FALSE(fs::exists(out + "00010002.bsy"));
    EXPECT_FALSE(fs::exists(out + "00050006.bsy"));

    // A flag counts in either kind and in any case. The last one has the very name our own flag
    // would get, and must be neither taken over nor removed.
    for (const char* theirs : {"00050006.BSY", "00050006.Csy", "00050006.bsy"}) {
        SCOPED_TRACE(theirs);
        dir.write(std::string("OUT/") + theirs, "");
        BusyFlags flags({out, 2});
        const FlagResult r = flags.take({{{2, 5, 6, 0}, out}, {{2, 1, 2, 0}, out}});
        EXPECT_EQ(r.status, FlagResult::Status::busy);
        EXPECT_EQ(r.message, "2:5/6.0 is busy; nothing changed");
        // flags is still alive here, so it is take() itself that gave back the first flag, not the
        // destructor.
        EXPECT_TRUE(flags.created().empty());
        EXPECT_FALSE(fs::exists(out + "00010002.bsy"));  // taken first, then released
        EXPECT_TRUE(fs::exists(out + theirs));
        fs::remove(out + theirs);
    }
}

TEST(BusyFlags, AFlagThatCannotBeMadeIsAnErrorNamingTheDirectory) {
    TempDir dir;
    BusyFlags flags({dir.path() + "OUT", 2});
    // A missing directory is reported as failed, not busy, since no other program holds the node.
    const FlagResult r = flags.take({{{2, 1, 2, 0}, dir.path() + "GONE/"}});
    EXPECT_EQ(r.status, FlagResult::Status::failed);
    EXPECT_EQ(r.message, "cannot write in " + dir.path() + "GONE/: No such file or directory");
}

// The content function given to moveInto. The address 2:1/3 fits the target name 00010003, and the
// target is null when no such file exists yet.
PlannedContent joined(const ByteSource& source, const ByteSource* target) {
    return CopyPacket(source, target, "", {2, 1, 3, 0});
}

// The source and target of a move, and the files in their directory afterwards.
struct MoveSite {
    // Declared first because the two paths below are built from it. The target is only a path;
    // tests that merge write the file themselves.
    TempDir dir;
    std::string source = dir.write("OUT/00010002.CUT", packet("S"));
    std::string target = dir.path() + "OUT/00010003.CUT";
    // moveInto between the files at the two paths.
    MoveResult move(const std::string& from, const std::string& to) const {
        // Both directories must exist, even where the files do not; moveInto gets the names
        // relative to them.
        const auto fromDir = platform::SiteDir::open(platform::directoryOf(from));
        const auto toDir = platform::SiteDir::open(platform::directoryOf(to));
        return moveInto(*fromDir, platform::fileNameOf(from), *toDir, platform::fileNameOf(to),
                        joined);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() + "OUT"))
            names.push_back(e.path().filename().string());
        // A directory is read in no fixed order; sorted names can be compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(MoveInto, EveryFailureLeavesTheSourceAndTheTarget) {
    using platform::FileOp;
    struct Case {
        const char* what;
        FileOp op;
        bool onTarget;        // the fault's path is the target's, else the source's
        std::string message;  // its start
    };
    // A source that cannot be renamed is reported as a failed move, the three faults on the
    // target's side as failed writing.
    const std::vector<Case> cases = {
        {"the source cannot be renamed", FileOp::renameFile, false, "cannot move "},
        {"the disk fills up while writing", FileOp::writeFile, true, "cannot write "},
        {"the new target cannot take its place", FileOp::replaceTarget, true, "cannot write "},
        {"no temporary file", FileOp::createTemporary, true, "cannot write "},
    };
    // Once with no target, which must not appear, and once with a target whose mail must survive.
    for (const bool merge : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (merge ? ", merging" : ""));
            MoveSite site;
            if (merge) site.dir.write("OUT/00010003.CUT", packet("T"));
            const auto before = site.files();
            const std::string name = platform::fileNameOf(c.onTarget ? site.target : site.source);
            // The name may stand anywhere in the path, so a path that adds something to it is hit
            // too. The fault ends with this round of the loop.
            platform::ScopedFault fault(
                c.op, [&](std::string_view p) { return p.find(name) != std::string_view::npos; },
                ENOSPC);
            const MoveResult r = site.move(site.source, site.target);
            // Proves that the move reached the faulty operation and did not fail for another
            // reason.
            EXPECT_GE(fault.hits(), 1);
            EXPECT_EQ(r.status, MoveResult::Status::failed);
            EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
            // Equal listings mean that the source has its own name again and no temporary file
            // remains.
            EXPECT_EQ(site.files(), before);
            EXPECT_EQ(TempDir::read(site.source), packet("S"));
            if (merge) {
                EXPECT_EQ(TempDir::read(site.target), packet("T"));
            }
        }
    }
}

TEST(MoveInto, RefusesTheSourceItselfAndAVanishedSource) {
    MoveSite site;
    // Two names for one file: comparing names would not notice that the mail is about to be joined
    // with itself.
    fs::create_hard_link(site.source, site.target);
    MoveResult r = site.move(site.source, site.target);
    EXPECT_EQ(r.status, MoveResult::Status::refused);
    EXPECT_EQ(TempDir::read(site.source), packet("S"));
    r = site.move(site.source, site.dir.path() + "OUT/00010002.cut");
    EXPECT_EQ(r.status, MoveResult::Status::refused);  // the same file in another case

    // Both links have to go, as either one would keep the file. The missing source is then a
    // failure, not a refusal, and no target is made.
    fs::remove(site.target);
    fs::remove(site.source);
    r = site.move(site.source, site.target);
    EXPECT_EQ(r.status, MoveResult::Status::failed);
    EXPECT_EQ(r.message, "cannot read " + site.source + ": No such file or directory");
    EXPECT_TRUE(site.files().empty());
}

TEST(MoveInto, AnInvalidTargetKeepsBothAndIsNamed) {
    MoveSite site;
    site.dir.write("OUT/00010003.CUT", header() + "no end");
    const MoveResult r = site.move(site.source, site.target);
    EXPECT_EQ(r.status, MoveResult::Status::failed);
    // The same error text as CopyPacket gives, behind the path of the file at fault, which here is
    // the target.
    EXPECT_EQ(r.message, site.target + " is not a complete packet");
    EXPECT_EQ(TempDir::read(site.source), packet("S"));
    EXPECT_EQ(TempDir::read(site.target), header() + "no end");
}

TEST(MoveInto, CopiesInBlocksReportsProgressAndACancelLeavesBothAsTheyWere) {
    // The odd 17 bytes keep the length from being a multiple of a round block size.
    const std::string messages(3 * 1024 * 1024 + 17, 'm');  // many blocks
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merging" : "alone");
        MoveSite site;
        site.dir.write("OUT/00010002.CUT", packet(messages));
        if (merge) site.dir.write("OUT/00010003.CUT", packet("T"));
        const auto before = site.files();
        const std::string target = merge ? TempDir::read(site.target) : "";
        const auto fromDir = platform::SiteDir::open(site.dir / "OUT");
        std::vector<int64_t> seen;
        // Makes a progress callback that returns false, and so cancels, at the given call: with 2
        // the first call goes on and the second stops. The count is the length of seen, which must
        // be cleared before the next move. The limit is copied into the inner function because the
        // parameter ends with the outer call.
        const auto stopAfter = [&](size_t calls) {
            return [&seen, calls](int64_t written, int64_t total) {
                EXPECT_LE(written, total);
                seen.push_back(written);
                return seen.size() < calls;
            };
        };
        MoveResult r = moveInto(*fromDir, "00010002.CUT", *fromDir, "00010003.CUT", joined,
                                {stopAfter(2), {}});
        EXPECT_EQ(r.status, MoveResult::Status::cancelled);
        // No further report may follow once the callback has returned false.
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(site.files(), before);
        EXPECT_EQ(TempDir::read(site.source), packet(messages));
        if (merge) {
            EXPECT_EQ(TempDir::read(site.target), target);
        }

        seen.clear();
        // The same files are moved again, which shows that the cancelled attempt left them usable.
        // The limit of 1000 must not be reached, or the move would end as cancelled.
        r = moveInto(*fromDir, "00010002.CUT", *fromDir, "00010003.CUT", joined,
                     {stopAfter(1000), {}});
        ASSERT_EQ(r.status, MoveResult::Status::moved) << r.message;
        // More than 40 reports for about 3.1 million bytes put the average step below 77,000
        // bytes.
        EXPECT_GT(seen.size(), 40u);  // blocks of bounded size
        EXPECT_EQ(seen.back(), static_cast<int64_t>(fs::file_size(site.target)));
        EXPECT_EQ(site.files(), (std::vector<std::string>{"00010003.CUT"}));
    }
}

TEST(MoveInto, TheTargetStaysTheTossersFile) {
    // A replaced target keeps its owner, group and mode; a new one takes those of the
    // mail it takes over (without execute bits). Only root can give files away.
    const bool root = ::geteuid() == 0;
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "merged" : "new");
        MoveSite site;
        // The file the target must take after: the old target when merging, otherwise the source.
        const std::string owned =
            merge ? site.dir.write("OUT/00010003.CUT", packet("T")) : site.source;
        ::chmod(owned.c_str(), merge ? 0640 : 0750);
        if (root) {
            // Owner and group differ, so mixing them up would show.
            ASSERT_EQ(::chown(owned.c_str(), 4321, 4322), 0);
        }
        const MoveResult r = site.move(site.source, site.target);
        ASSERT_EQ(r.status, MoveResult::Status::moved) << r.message;
        EXPECT_EQ(r.targetExisted, merge);
        const std::string messages = merge ? "TS" : "S";
        // The header is left out of the comparison because a new target has a rewritten one. In a
        // merge the target's mail comes before the source's.
        EXPECT_EQ(TempDir::read(site.target).substr(kPacketHeaderSize),
                  messages + std::string(2, '\0'));
        struct stat st {};
        ASSERT_EQ(::stat(site.target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);  // 0750 without its execute bit
        if (root) {
            EXPECT_EQ(st.st_uid, 4321u);
            EXPECT_EQ(st.st_gid, 4322u);
        }
        EXPECT_EQ(site.files(), (std::vector<std::string>{"00010003.CUT"}));
    }
}

TEST(EntryMove, ZonesAbove4095AreRefusedAsTargets) {
    TempDir dir;
    dir.write("OUT/00010002.FLO", "/a\n");
    const OutboundSite site{dir.path() + "OUT", 2};
    auto e = TOutboundEntry::make({2, 1, 2, 0}, dir.path() + "OUT/", "00010002.FLO");
    ASSERT_TRUE(e);
    // 4096 is the first zone above the limit, 65535 the highest a uint16_t holds. 4098 is 0x1002:
    // cut to three hex digits it would pass for the main zone 2.
    for (const uint16_t zone : {4096, 4098, 65535}) {
        // Planning changes no file. The refusal travels in the plan, and performMove turns it into
        // the outcome.
        const EntryMove move = planReaddress(site, *e, {zone, 1, 2, 0}, "");
        const ActionOutcome done = performMove(move, *e, true);
        EXPECT_EQ(done.result, ActionOutcome::Result::refused) << zone;
        EXPECT_EQ(done.message,
                  std::to_string(zone) + ":1/2.0: zones above 4095 have no outbound of their own");
    }
    EXPECT_EQ(TempDir::read(dir.path() + "OUT/00010002.FLO"), "/a\n");
    EXPECT_FALSE(fs::exists(dir.path() + "OUT.001"));
    // 4095, or fff, is the last zone accepted. Only the plan is checked; the move is not carried
    // out.
    const EntryMove ok = planReaddress(site, *e, {4095, 1, 2, 0}, "");
    EXPECT_TRUE(ok.refusal.empty());
}

}  // namespace
}  // namespace outbound
