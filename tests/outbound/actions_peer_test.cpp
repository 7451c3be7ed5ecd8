// Alt+C and Alt+R run headless over an outbound the real tosser wrote: the files
// afterwards, the rewritten headers, and merged packets the tosser reads in full.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crashmail_outbound.h"
#include "outbound/actions.h"
#include "outbound/outbounddir.h"
#include "support/nod_record.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"

namespace outbound {
namespace {

namespace fs = std::filesystem;
using namespace tv;

// Packet headers store 16-bit numbers low byte first: the bytes 0x79 0x02 give 0x0279, which is
// 633. The casts to uint8_t come before the shift because a plain char can be negative and would
// then fill the high bits with ones. Both at and at + 1 must lie inside b, so callers check the
// size first.
uint16_t word(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// Hold mail with attaches to 2:240/5 and 2:240/6, crash mail to 2:240/7; zone 2 is
// the main zone. The names stay in lower case, as the tosser writes them.
struct PeerSite {
    // The order of these members matters. The peer writes its outbound below dir while it is being
    // constructed, so dir has to exist before it, and program takes a reference to backend.
    // Destruction runs backwards, so the directory goes last.
    TempDir dir;
    CrashmailOutbound peer{dir.path(),
                           2,
                           {{{2, 240, 5, 0}, CrashmailFlavour::Hold, true},
                            {{2, 240, 6, 0}, CrashmailFlavour::Hold, true},
                            {{2, 240, 7, 0}, CrashmailFlavour::Crash, false}}};
    TMemoryBackend backend{TPoint{80, 25}};
    RecordingProgram program{backend};

    // Only two nodes get a record with a password. The one for 3:633/1.2 comes back below, where a
    // packet readdressed to that point must carry PT in its header.
    PeerSite() {
        dir.write("mcm/MCMAIL.NOD", nodRecord({.addressKey = "-2:240/5.0-", .password = "SECRET"}) +
                                        nodRecord({.addressKey = "-3:633/1.2-", .password = "PT"}));
    }
    OutboundSite site() const { return {peer.base(), 2}; }
    NodeSources sources() const {
        NodeSources s;
        s.mcMailTmpDir = dir / "mcm/";
        s.mainZone = 2;
        return s;
    }
    // Paths are relative to the site and sorted, so two listings compare with ==. Zones other than
    // the main one live beside out in directories such as out.003, hence the second loop.
    // Directories themselves are not listed, and neither is anything the tosser keeps elsewhere in
    // the site. The iterator throws if out does not exist.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir.path()).string());
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.is_directory() && e.path().filename().string().rfind("out.", 0) == 0)
                for (const auto& f : fs::recursive_directory_iterator(e.path()))
                    if (f.is_regular_file())
                        names.push_back(fs::relative(f.path(), dir.path()).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body, before the PeerSite is built. The semicolon at the place of use ends the streamed message.
#define SKIP_WITHOUT_CRASHMAIL()                                        \
    if (const std::string tool = missingCrashmailTool(); !tool.empty()) \
    GTEST_SKIP() << tool << " is not installed (Debian package crashmail)"

TEST(ActionsOnThePeersOutbound, FlavourChangeAndReaddressing) {
    SKIP_WITHOUT_CRASHMAIL();
    struct Case {
        const char* entry;  // below out/
        bool readdress;
        std::string typed;               // the flavour's hotkey, or the address
        std::vector<uint16_t> confirms;  // the boxes that follow
        // The value the action must return. When it is false the entry lives on under a new name,
        // and the first element of appeared has to be that name, so appeared may not be empty
        // then.
        bool gone;
        std::vector<std::string> appeared;
        std::vector<std::string> vanished;
    };
    // Names are hexadecimal: net 240 is 00f0, so 2:240/6 is 00f00006. For 3:633/1.2 the zone gives
    // out.003, net 633 and node 1 give 02790001.pnt, and point 2 gives the file name 00000002.
    const std::vector<Case> cases = {
        {"00f00007.cut", false, "h", {}, false, {"out/00f00007.hut"}, {"out/00f00007.cut"}},
        {"00f00006.hlo", false, "n", {}, false, {"out/00f00006.flo"}, {"out/00f00006.hlo"}},
        // Into existing files: the Node Info box of 2:240/5, then the merge question
        // for the flow file; packets merge without one.
        {"00f00006.hut", true, "240/5", {kbEnter}, true, {}, {"out/00f00006.hut"}},
        {"00f00006.hlo", true, "240/5", {kbEnter, kbEnter}, true, {}, {"out/00f00006.hlo"}},
        // To a point of another zone: its directories are made.
        {"00f00006.hut",
         true,
         "3:633/1.2",
         {kbEnter},
         false,
         {"out.003/02790001.pnt/00000002.hut"},
         {"out/00f00006.hut"}},
        {"00f00006.hlo",
         true,
         "3:633/1.2",
         {kbEnter},
         true,
         {"out.003/02790001.pnt/00000002.hlo"},
         {"out/00f00006.hlo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.typed);
        // A new site for each case, since the action changes files that the next case expects to
        // find untouched.
        PeerSite s;
        ASSERT_TRUE(s.peer.ok()) << s.peer.output();
        // The listing from before the action, edited further down by vanished and appeared,
        // becomes the exact listing wanted afterwards. A file that is left over or lost by
        // accident therefore fails the test too.
        std::vector<std::string> expected = s.files();
        const std::string merged = TempDir::read(s.dir / "out/00f00005.hut");
        // Counting tosses a copy, so the packets are still in place for the action. The scratch
        // directory it uses is outside what files() lists.
        const int before5 = s.peer.tossedMessages(s.dir / "out/00f00005.hut");
        const int before6 = s.peer.tossedMessages(s.dir / "out/00f00006.hut");
        const std::string flow5 = TempDir::read(s.dir / "out/00f00005.hlo");
        const std::string flow6 = TempDir::read(s.dir / "out/00f00006.hlo");

        auto list = TOutboundDir::Open({s.dir / "out", 2}, s.dir / "out", {});
        // This points into list, which therefore has to stay alive and unchanged until the last
        // use of e.
        TOutboundEntry* e = nullptr;
        for (TOutboundEntry& x : *list)
            if (x.Name == c.entry) e = &x;
        ASSERT_NE(e, nullptr);
        // The action runs its dialogs before it returns, so all the answers are queued ahead of
        // the call: the typed text, Enter to accept it, then one key for each box that follows.
        for (const char ch : c.typed)
            s.backend.pushKey(static_cast<uint8_t>(ch));
        s.backend.pushKey(kbEnter);
        for (const uint16_t key : c.confirms)
            s.backend.pushKey(key);
        TNodeInput input(s.sources());
        const bool gone = c.readdress ? ReaddressEntry(s.program, s.site(), input, *e)
                                      : ChangeFlavour(s.program, s.site(), s.sources(), *e);
        EXPECT_EQ(gone, c.gone);
        for (const std::string& f : c.vanished)
            std::erase(expected, f);
        expected.insert(expected.end(), c.appeared.begin(), c.appeared.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(s.files(), expected);  // no busy flag, no temporary file left
        if (!gone) {
            EXPECT_EQ(e->EntryPath(), s.dir / c.appeared[0]);
        }

        // Tells packets from flow files by the last two letters: hut and cut end in "ut", hlo does
        // not.
        const bool packet = std::string(c.entry).ends_with("ut");
        if (c.readdress && packet && c.gone) {
            // The first 58 bytes are the packet header. A merge keeps the target's own header and
            // adds the source's messages behind it, so the tosser must now read the sum of both
            // counts.
            EXPECT_EQ(TempDir::read(s.dir / "out/00f00005.hut").substr(0, 58),
                      merged.substr(0, 58));
            EXPECT_EQ(s.peer.tossedMessages(s.dir / "out/00f00005.hut"), before5 + before6);
            // Without this the sum would also hold if the tosser had found no messages in any of
            // the packets.
            EXPECT_GT(before5, 0);
        }
        if (c.readdress && !packet && c.gone && c.appeared.empty()) {
            // The target's own lines first, then each of the source's, ending in CR LF.
            const std::string now = TempDir::read(s.dir / "out/00f00005.hlo");
            EXPECT_EQ(now.substr(0, flow5.size()), flow5);
            // Takes the source's first line whichever line ending it has. The search for it starts
            // after the target's old contents, so an equal line that was already there does not
            // count.
            const std::string line = flow6.substr(0, flow6.find_first_of("\r\n"));
            ASSERT_FALSE(line.empty());
            EXPECT_NE(now.find(line + "\r\n", flow5.size()), std::string::npos) << now;
        }
        if (c.readdress && packet && !c.gone) {
            // The new destination 3:633/1.2 is spread over the header: node 1 at offset 2, net 633
            // at 22, zone 3 both at 36 and at 48, point 2 at 52. The password field at 26 is eight
            // bytes wide and filled up with zero bytes.
            const std::string h = TempDir::read(s.dir / c.appeared[0]);
            ASSERT_GE(h.size(), 58u);
            EXPECT_EQ(word(h, 2), 1);
            EXPECT_EQ(word(h, 22), 633);
            EXPECT_EQ(h.substr(26, 8), std::string("PT") + std::string(6, '\0'));
            EXPECT_EQ(word(h, 36), 3);
            EXPECT_EQ(word(h, 48), 3);
            EXPECT_EQ(word(h, 52), 2);
            EXPECT_EQ(s.peer.tossedMessages(s.dir / c.appeared[0]), before6);
        }
    }
}

TEST(ActionsOnThePeersOutbound, ABusyNodeRefusesAndLeavesNoFlag) {
    SKIP_WITHOUT_CRASHMAIL();
    // The first two flags hold the target of the move, the third its source, and either must stop
    // it. The mixed case of the extensions shows that a flag is recognised however it is written.
    for (const char* flag : {"out/00f00005.BSY", "out/00f00005.csy", "out/00f00006.bsy"}) {
        SCOPED_TRACE(flag);
        PeerSite s;
        ASSERT_TRUE(s.peer.ok()) << s.peer.output();
        s.dir.write(flag, "");
        // Taken after the foreign flag was written, so the comparison at the end demands two
        // things: that flag is still there, and no flag of our own stays behind.
        const std::vector<std::string> before = s.files();
        auto list = TOutboundDir::Open({s.dir / "out", 2}, s.dir / "out", {});
        TOutboundEntry* e = nullptr;
        for (TOutboundEntry& x : *list)
            if (x.Name == "00f00006.hut") e = &x;
        ASSERT_NE(e, nullptr);
        for (const char ch : std::string("240/5"))
            s.backend.pushKey(static_cast<uint8_t>(ch));
        s.backend.pushKey(kbEnter);
        s.backend.pushKey(kbEnter);  // Node Info
        s.backend.pushIdle(1);
        s.backend.pushKey(kbEnter);  // the warning
        TNodeInput input(s.sources());
        EXPECT_FALSE(ReaddressEntry(s.program, s.site(), input, *e));
        EXPECT_EQ(s.files(), before);
        ASSERT_FALSE(s.program.shots.empty());
        // The rows of the last recorded screen are joined into one string, so the message can be
        // searched for without knowing where the box stands.
        std::string shown;
        for (const std::string& row : s.program.shots.back().rows)
            shown += row;
        // The warning has to name the node whose flag exists: 2:240/6.0 for the source's flag,
        // 2:240/5.0 for the target's.
        const char* busy =
            std::string(flag).find("00f00006") != std::string::npos ? "2:240/6.0" : "2:240/5.0";
        EXPECT_NE(shown.find(std::string(busy) + " is busy; nothing changed"), std::string::npos)
            << shown;
    }
}

}  // namespace
}  // namespace outbound
