// The real tosser's outbound, which the scanner and the naming routines must read
// as the mailer does: first that the peer wrote what was asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "crashmail_outbound.h"
#include "outbound/address.h"
#include "outbound/outbounddir.h"
#include "outbound/zonelist.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

// Lets the tosser write one tree from a fixed list of mails and checks it from three sides: the
// packets and flow files are the ones asked for, the naming routines turn addresses into those
// names and back, and the scanner lists the same files. The destination in a packet's own header
// is the reference that names and list entries are compared with. The tests build their trees
// separately in a fresh temporary directory, and the main zone handed to the tosser must equal the
// one handed to the routines under test. The skip macro returns from the function it stands in, so
// it belongs in the test body, before the tosser runs.
#define SKIP_WITHOUT_CRASHMAIL()                                                    \
    if (const std::string tool = missingCrashmailTool(); !tool.empty())             \
    GTEST_SKIP() << tool                                                            \
                 << " is not installed (Debian package crashmail; scripts/test.sh " \
                    "installs it)"

// Low byte first. The casts to uint8_t keep a byte from 0x80 up from being sign-extended: the
// bytes f0 00 give 240, not 0xfff0. The caller must make sure that at + 1 lies inside the string.
uint16_t word(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// The destination of a type 2+ packet (capability word 1 and its byte-swapped
// copy); none for anything else.
std::optional<NodeAddress> packetDestination(const std::string& header) {
    // The size is tested first because word() does not check bounds; the last word read, at 52,
    // ends at byte 53.
    if (header.size() < 58 || word(header, 18) != 2 || word(header, 44) != 1 ||
        word(header, 40) != 0x0100)
        return std::nullopt;
    // Zone, net, node, point: the order of NodeAddress, not the order in the header.
    return NodeAddress{word(header, 48), word(header, 22), word(header, 2), word(header, 52)};
}

// The first letter of a packet's extension. A normal packet has 'o' but a normal flow file 'f', so
// whoever checks flow files has to treat Normal separately.
char flavourLetter(CrashmailFlavour f) {
    switch (f) {
        case CrashmailFlavour::Crash:
            return 'c';
        case CrashmailFlavour::Hold:
            return 'h';
        case CrashmailFlavour::Direct:
            return 'd';
        case CrashmailFlavour::Normal:
            break;
    }
    return 'o';
}

// Mail of every kind the outbound holds: nodes of the main zone (2) in every
// flavour, another zone, points of both, and file attaches.
const std::vector<CrashmailMail>& siteMails() {
    // Static, so pointers to its elements stay valid after the call; the scanner test keeps such
    // pointers. Every address may occur only once, since the tests look mails up by address.
    static const std::vector<CrashmailMail> mails = {
        {{2, 240, 2222, 0}, CrashmailFlavour::Crash, true},
        {{2, 240, 5, 0}, CrashmailFlavour::Hold, false},
        {{2, 240, 6, 0}, CrashmailFlavour::Direct, true},
        {{2, 241, 7, 0}, CrashmailFlavour::Normal, true},
        {{2, 240, 5, 7}, CrashmailFlavour::Hold, true},
        {{2, 240, 5, 12}, CrashmailFlavour::Normal, false},
        {{1, 105, 42, 0}, CrashmailFlavour::Hold, false},
        {{3, 633, 1, 0}, CrashmailFlavour::Crash, false},
        {{3, 633, 1, 2}, CrashmailFlavour::Normal, true},
        {{10, 1, 1, 0}, CrashmailFlavour::Normal, false},
    };
    return mails;
}

TEST(CrashmailPeer, WritesAPacketAndTheFlowFilesOfEveryMail) {
    SKIP_WITHOUT_CRASHMAIL();
    TempDir dir;
    const CrashmailOutbound peer(dir.path(), 2, siteMails());
    ASSERT_TRUE(peer.ok()) << peer.output();

    // Packets by their destination, flow files by their path without extension.
    std::map<std::string, std::string> packets;
    std::map<std::string, std::string> flows;
    for (const std::string& f : peer.files()) {
        // The last dot counts, as zone and point directories have dots of their own:
        // out.003/02790001.pnt/00000002.out gives "out".
        const std::string ext = f.substr(f.rfind('.') + 1);
        ASSERT_EQ(ext.size(), 3u) << f;
        if (ext.substr(1) == "ut") {
            const std::optional<NodeAddress> to = packetDestination(TempDir::read(dir / f));
            ASSERT_TRUE(to) << f << " is not a type 2+ packet";
            // emplace reports false when the address already has a packet, so two packets for one
            // node are noticed.
            EXPECT_TRUE(packets.emplace(AddressText(*to), f).second) << f;
        } else {
            ASSERT_EQ(ext.substr(1), "lo") << f;
            // The key drops the dot and the three letters, which is why the extension's length was
            // asserted above.
            flows.emplace(f.substr(0, f.size() - 4), ext);
        }
    }
    size_t attaches = 0;
    for (const CrashmailMail& m : siteMails()) {
        SCOPED_TRACE(AddressText(m.to));
        const auto packet = packets.find(AddressText(m.to));
        ASSERT_NE(packet, packets.end());
        const std::string& path = packet->second;
        // The third character from the end: 0069002a.hut gives 'h'.
        EXPECT_EQ(path[path.size() - 3], flavourLetter(m.flavour));
        if (!m.attach) continue;
        ++attaches;
        // A flow file shares its packet's path up to the extension, so the packet found by address
        // leads to it.
        const auto flow = flows.find(path.substr(0, path.size() - 4));
        ASSERT_NE(flow, flows.end()) << "no flow file beside " << path;
        EXPECT_EQ(flow->second[0],
                  m.flavour == CrashmailFlavour::Normal ? 'f' : flavourLetter(m.flavour));
    }
    // Every mail was found above, so equal counts show that the tosser wrote nothing beyond them:
    // ten packets and five flow files.
    EXPECT_EQ(packets.size(), siteMails().size());
    EXPECT_EQ(flows.size(), attaches);
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Counts files and directories at every depth.
size_t entriesIn(const std::string& dir) {
    const std::filesystem::recursive_directory_iterator all(dir);
    return static_cast<size_t>(std::distance(begin(all), end(all)));
}

TEST(CrashmailPeer, OutboundNamesAgreeWithTheTossers) {
    SKIP_WITHOUT_CRASHMAIL();
    TempDir dir;
    const CrashmailOutbound peer(dir.path(), 2, siteMails());
    ASSERT_TRUE(peer.ok()) << peer.output();
    // Taken before OutboundDir is first called, so that a directory made by the lookup would raise
    // the count compared at the end.
    const size_t entries = entriesIn(dir.path());
    const OutboundSite site{peer.base(), 2};
    size_t packets = 0;
    for (const std::string& f : peer.files()) {
        // Only packets carry the destination the names are checked against; flow files are passed
        // over.
        if (f.substr(f.size() - 2) != "ut") continue;
        SCOPED_TRACE(f);
        const std::optional<NodeAddress> to = packetDestination(TempDir::read(dir / f));
        ASSERT_TRUE(to);
        ++packets;
        // From the address to the name.
        const OutboundPath expected = OutboundDir(site, *to);
        ASSERT_TRUE(expected);
        const std::string folder = platform::directoryOf(f);
        const std::string base = platform::fileNameOf(f).substr(0, 8);
        // Compared without regard to case, since the directory has to be the right one whatever
        // the case of its letters.
        EXPECT_EQ(lower(expected.dir), lower(dir.path() + folder));
        EXPECT_EQ(FlowBaseName(*to), base);
        // And back: the zone from the zone directory, the rest from the base name
        // or, for a point, from its point directory.
        const std::string zoneDir = folder.substr(0, folder.find('/'));
        // Only the zone is known from the directory; net, node and point start at zero and are
        // filled in below.
        NodeAddress read{ZoneOfDir(dir.path() + zoneDir, site.mainZone), 0, 0, 0};
        const bool inPointDir = lower(folder).ends_with(".pnt/");
        if (inPointDir) {
            // The slash is cut off so that the last part is the point directory: 02790001.pnt
            // gives 633/1, and the file name 00000002 in it gives point 2.
            NetNodeOfName(platform::fileNameOf(folder.substr(0, folder.size() - 1)), read);
            read.Point = PointOfName(base);
        } else {
            NetNodeOfName(base, read);
        }
        EXPECT_EQ(AddressText(read), AddressText(*to));
        EXPECT_EQ(inPointDir, to->Point != 0);
    }
    EXPECT_EQ(packets, siteMails().size());
    // Every directory the tosser made was found as it is: none made beside it.
    EXPECT_EQ(entriesIn(dir.path()), entries);
}

// The letter the kind column shows for a flavour.
char shownFlavour(CrashmailFlavour f) {
    return f == CrashmailFlavour::Normal ? 'N' : static_cast<char>(std::toupper(flavourLetter(f)));
}

TEST(CrashmailPeer, TheScannerListsTheTossersTreeWholeAsItIsWritten) {
    SKIP_WITHOUT_CRASHMAIL();
    TempDir dir;
    const CrashmailOutbound peer(dir.path(), 2, siteMails());
    ASSERT_TRUE(peer.ok()) << peer.output();
    // Lower-case names, as the tosser writes them, nothing renamed.
    const std::vector<std::string> written = peer.files();
    // Sets, because the order in which the scanner lists files is not at issue here.
    const std::set<std::string> expected(written.begin(), written.end());
    std::map<std::string, const CrashmailMail*> mailTo;
    std::set<int32_t> zones;
    for (const CrashmailMail& m : siteMails()) {
        mailTo[AddressText(m.to)] = &m;
        zones.insert(m.to.Zone);
    }

    const std::unique_ptr<TZoneList> zoneList = ListZones({peer.base(), 2});
    ASSERT_TRUE(zoneList);
    std::set<int32_t> listedZones;
    std::set<std::string> listed;
    for (const TZoneEntry& zone : *zoneList) {
        listedZones.insert(zone.Zone);
        const std::unique_ptr<TOutboundDir> list =
            TOutboundDir::Open({peer.base(), 2}, zone.Path, {});
        ASSERT_TRUE(list);
        for (const TOutboundEntry& e : *list) {
            // Navigation entries stand for no file and match no mail.
            if (e.isNavigation()) continue;
            // Without the temporary directory in front, the path has the same form as those of
            // files().
            const std::string path = e.EntryPath().substr(dir.path().size());
            SCOPED_TRACE(path);
            // A file listed twice, even under two zones, fails here.
            EXPECT_TRUE(listed.insert(path).second);
            EXPECT_EQ(e.Address.Zone, zone.Zone);
            const auto mail = mailTo.find(AddressText(e.Address));
            ASSERT_NE(mail, mailTo.end());
            // A crash packet reads "Pkt  C", a normal flow file "Att  N".
            EXPECT_EQ(StatusText(e), std::string(e.IsPacket ? "Pkt  " : "Att  ") +
                                         shownFlavour(mail->second->flavour));
            // A packet's header confirms the address the scanner took from the name; for a flow
            // file the lookup by address above has to do.
            if (e.IsPacket) {
                const std::optional<NodeAddress> to =
                    packetDestination(TempDir::read(e.EntryPath()));
                ASSERT_TRUE(to);
                EXPECT_EQ(AddressText(*to), AddressText(e.Address));
            }
        }
    }
    EXPECT_EQ(listedZones, zones);
    // Equality works both ways: no written file is missing from the list and no listed one is
    // unknown to the tosser.
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace outbound
