// The demo site's screen image, the steps of its live mode and its nodelist.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "demolive.h"
#include "demonodelist.h"
#include "demooutbound.h"
#include "demoscreen.h"
#include "linewatch/fakescreen.h"
#include "linewatch/useron.h"
#include "nodelist/v7findnode.h"
#include "outbound/outbounddir.h"
#include "outbound/zonelist.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

// The character and the attribute of one cell.
std::pair<char, uint8_t> cell(const std::string& image, int row, int col) {
    // A cell takes two bytes, character first and attribute second, stored row by row, so row 1,
    // column 0 starts at kScreenColumns * 2. The position is not checked here; the tests compare
    // the size of the image first.
    const size_t at = static_cast<size_t>(row * linewatch::kScreenColumns + col) * 2;
    return {image[at], static_cast<uint8_t>(image[at + 1])};
}

std::string rowText(const std::string& image, int row) {
    std::string text;
    for (int col = 0; col < linewatch::kScreenColumns; ++col)
        text += cell(image, row, col).first;
    return text;
}

TEST(DemoScreen, DrawsABoxedStatusScreenWithColours) {
    const std::string image = demosite::mailerScreen({2, "Waiting for call", "14:05:09", 7});
    ASSERT_EQ(image.size(), linewatch::kScreenFileSize);
    // The four corners are the double-line box characters of code page 437 in attribute 0x1B. The
    // status text below has 0x1E, the same background with another foreground.
    EXPECT_EQ(cell(image, 0, 0), std::pair('\xC9', uint8_t{0x1B}));
    EXPECT_EQ(cell(image, 0, 77), std::pair('\xBB', uint8_t{0x1B}));
    EXPECT_EQ(cell(image, 9, 0), std::pair('\xC8', uint8_t{0x1B}));
    EXPECT_EQ(cell(image, 9, 77), std::pair('\xBC', uint8_t{0x1B}));
    EXPECT_NE(rowText(image, 0).find("Line 2"), std::string::npos);
    EXPECT_NE(rowText(image, 0).find("14:05:09"), std::string::npos);
    EXPECT_EQ(rowText(image, 2).substr(14, 16), "Waiting for call");
    EXPECT_EQ(cell(image, 2, 14).second, 0x1E);
    EXPECT_NE(rowText(image, 7).find("7 today"), std::string::npos);
    // Every cell is drawn: no NUL character, no attribute 0.
    for (int row = 0; row < linewatch::kScreenRows; ++row) {
        for (int col = 0; col < linewatch::kScreenColumns; ++col) {
            EXPECT_NE(cell(image, row, col).first, '\0') << row << "," << col;
            EXPECT_NE(cell(image, row, col).second, 0) << row << "," << col;
        }
    }
}

// Builds a small site in a temporary directory for each test: ten blank user records and the
// directories for the flag files, which liveStep then works on. The .keep files matter only for
// the directories they stand in.
class DemoLive : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string empty;
        for (int line = 1; line <= 10; ++line) {
            const auto bytes = linewatch::UserOnRecord{}.encode();
            empty.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        dir_.write("c/RA/USERON.BBS", empty);
        dir_.write("c/RA/SEM/.keep", "");
        dir_.write("mcmail/sema/.keep", "");
    }

    linewatch::UserOnRecord userOn(int line) const {
        const std::string file = TempDir::read(site_.ra + "USERON.BBS");
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
        const size_t at = static_cast<size_t>(line - 1) * linewatch::kUserOnRecordSize;
        return linewatch::UserOnRecord::decode({bytes + at, linewatch::kUserOnRecordSize});
    }

    // Must stay declared before site_, whose initializer uses dir_.path(): members are initialized
    // in order of declaration.
    TempDir dir_;
    demosite::SitePaths site_ = demosite::sitePaths(dir_.path());
};

TEST_F(DemoLive, ACallerLogsOnAndOffAndALineSleepsAndWakes) {
    struct Case {
        int step;
        bool caller, asleep;
    };
    const Case cases[] = {{0, false, true}, {5, true, false}, {8, false, false}, {4, true, true}};
    for (const auto& c : cases) {
        demosite::liveStep(site_, c.step, "12:00:00");
        const std::string image = TempDir::read(site_.mcmail + "MCMAIL1.SCR");
        ASSERT_EQ(image.size(), linewatch::kScreenFileSize) << c.step;
        EXPECT_NE(rowText(image, 7).find(std::to_string(c.step) + " today"), std::string::npos)
            << c.step;
        EXPECT_EQ(TempDir::read(site_.mcmail + "MCMAIL3.SCR").size(), linewatch::kScreenFileSize);
        EXPECT_EQ(platform::exists(site_.raSem + "RABUSY.1"), c.caller) << c.step;
        EXPECT_EQ(TempDir::read(site_.raSem + "USERDOES.1"),
                  c.caller ? "Downloading NODELIST.Z97\r\n" : "")
            << c.step;
        EXPECT_EQ(userOn(1).name, c.caller ? "Ute Kranz" : "") << c.step;
        EXPECT_EQ(userOn(1).line, c.caller ? 1 : 0) << c.step;
        EXPECT_EQ(platform::exists(site_.mcmailSema + "MCMSLEEP.3"), c.asleep) << c.step;
    }
    // The other lines' records stay empty.
    EXPECT_EQ(userOn(2), linewatch::UserOnRecord{});
}

TEST(DemoNodelist, TheNodesOfTheLogsAreFound) {
    TempDir dir;
    ASSERT_TRUE(demosite::writeNodelist(dir.path()));
    const nodelist::NodelistDefs defs({"DummyNet NODELIST 2 1"});
    struct Case {
        const char* address;
        const char* sysop;
        const char* phone;
    };
    // The first two addresses differ only in the point, 0 and 1, and must give different telephone
    // numbers.
    const Case cases[] = {
        {"2:2448/2010.0", "HEINZ WEBER", "49-234-567"},
        {"2:2448/2010.1", "HEINZ WEBER", "49-234-568"},
        {"2:240/5832.0", "SABINE WAGNER", "49-231-5832"},
        {"2:2448/2033.0", "ULRIKE MEIER", "49-2302-2033"},
        {"1:100/12.0", "JOHN O'NEIL", "1-214-555-0112"},
    };
    for (const Case& c : cases) {
        nodelist::TNodeInfoRec info;
        ASSERT_TRUE(nodelist::V7FindNode(defs, dir.path(), c.address, info)) << c.address;
        EXPECT_EQ(info.sysopName, c.sysop);
        EXPECT_EQ(info.phone, c.phone);
    }
    nodelist::TNodeInfoRec info;
    EXPECT_FALSE(nodelist::V7FindNode(defs, dir.path(), "2:2448/2011.0", info));
}

TEST(DemoNodelist, EveryTariffLineHasAFullTimeMap) {
    const std::string table = demosite::costTable();
    int tariffLines = 0;
    size_t start = 0;
    // Takes one CRLF-ended line at a time: end is set in the condition, and start then skips the
    // two bytes of the line end. Text after the last CRLF is not looked at.
    for (size_t end; (end = table.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = table.substr(start, end - start);
        // Blank lines, comments and lines starting with a digit are no tariff lines. In the rest
        // the third word is the map.
        if (line.empty() || line[0] == ';' || (line[0] >= '0' && line[0] <= '9')) continue;
        std::istringstream words(line);
        std::string tariff, days, map;
        words >> tariff >> days >> map;
        EXPECT_EQ(map.size(), 48u) << line;
        ++tariffLines;
    }
    // Without this floor the test would pass on a table in which the loop finds no tariff line.
    EXPECT_GE(tariffLines, 5);
}

}  // namespace

namespace {

// Reads 16 bits, low byte first: D0 07 gives 0x07D0 = 2000. The casts to uint8_t are needed
// because 0xD0 in a signed char is negative, and its sign bits would spoil the high byte.
uint16_t word(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

TEST(DemoOutbound, PacketsHaveATypeTwoPlusHeaderTheirMessagesAndTheEnd) {
    const outbound::NodeAddress orig{2, 2448, 2000, 0};
    const outbound::NodeAddress dest{2, 2448, 2010, 1};
    const demosite::PacketMessage m{"To", "From", "Subject", "Text\r"};
    const std::string one = demosite::packet(orig, dest, {m});
    const std::string two = demosite::packet(orig, dest, {m, m});
    ASSERT_GE(one.size(), 60u);
    struct Field {
        size_t offset;
        uint16_t value;
    };
    // Origin comes before destination: nodes 2000 and 2010 at 0 and 2, points 0 and 1 at 50 and
    // 52. The word at 40 is the one at 44 with its bytes swapped.
    for (const Field f : {Field{0, 2000}, Field{2, 2010}, Field{18, 2}, Field{20, 2448},
                          Field{22, 2448}, Field{34, 2}, Field{36, 2}, Field{40, 0x0100},
                          Field{44, 1}, Field{46, 2}, Field{48, 2}, Field{50, 0}, Field{52, 1}})
        EXPECT_EQ(word(one, f.offset), f.value) << f.offset;
    EXPECT_EQ(one.substr(26, 8), std::string(8, '\0'));  // no password
    EXPECT_EQ(word(one, 58), 2);                         // a packed message follows
    // These two zero bytes and the 58 of the header make the 60 subtracted below, which leaves the
    // size of one message.
    EXPECT_EQ(one.substr(one.size() - 2), std::string(2, '\0'));
    // Each message adds the same bytes between the header and the end.
    EXPECT_EQ(two.size() - one.size(), one.size() - 60);
    // The length 14 is given because a C string would end at the first NUL, right after Subject.
    EXPECT_NE(one.find(std::string("Subject\0Text\r\0", 14)), std::string::npos);
}

TEST(DemoOutbound, ListsTwoZonesAndEveryKindOfOutboundFile) {
    TempDir dir;
    ASSERT_TRUE(demosite::writeOutbound(dir.path()));
    const outbound::OutboundSite site{dir / "out", 2};
    const auto zones = outbound::ListZones(site);
    ASSERT_EQ(zones->count(), 2u);
    EXPECT_EQ(zones->at(0).Zone, 1);
    EXPECT_EQ(zones->at(1).Zone, 2);

    // A flow file can name a file by its DOS path, so C: must lead into the temporary directory
    // for its size to be found.
    platform::DriveMap drives;
    drives.add('C', dir / "c");
    const auto list = outbound::TOutboundDir::Open(site, zones->at(1).Path, drives);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> kinds;
    for (outbound::TOutboundEntry& e : *list) {
        if (e.isNavigation()) continue;
        kinds.push_back(outbound::AddressText(e.Address) + " " + outbound::StatusText(e));
        EXPECT_GT(outbound::entryDate(e, drives), 0u) << e.Name;
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "2:2448/2010.0 Att  N", "2:2448/2010.0 Pkt  C", "2:2448/2010.1 Att  C",
                         "2:2448/2010.1 Pkt  N", "2:2448/2020.0 FReq  ", "2:2448/2020.0 Pkt  N",
                         "2:2448/2033.0 Att  H", "2:2448/2033.0 Busy  ", "2:2448/2040.0 Try:02"}));
    // The flow file's files: one named here, one by its DOS path; the sent one not.
    int sized = 0;
    for (outbound::TOutboundEntry& e : *list) {
        // The name is net and node in hexadecimal: 0990 is 2448 and 07da is 2010.
        if (e.Name != "099007da.FLO") continue;
        ++sized;
        EXPECT_EQ(outbound::entrySize(e, drives),
                  3000 + static_cast<int64_t>(std::string("Files of the demo site.\r\n").size()));
    }
    // Shows that the loop met the flow file exactly once; otherwise the size check might not have
    // run.
    EXPECT_EQ(sized, 1);
}

}  // namespace
