// A small index and data file put together byte by byte from the format, not by
// our writer: the reader is checked against the format itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/nodelistdefs.h"
#include "nodelist/v7findnode.h"
#include "support/temp_dir.h"

namespace {

struct Bytes {
    size_t at;
    std::vector<uint8_t> bytes;
};

std::string assemble(size_t size, const std::vector<Bytes>& parts) {
    std::string file(size, '\0');
    for (const Bytes& part : parts) {
        for (size_t i = 0; i < part.bytes.size(); ++i)
            file.at(part.at + i) = static_cast<char>(part.bytes[i]);
    }
    return file;
}

// Four blocks of 512 bytes: the control block, an index root and two leaves.
//   root (block 1): 2:240/5.0 -> data 0x40; below it block 2, above it block 3
//   block 2: 2:240/1 (a 6-byte key) -> 0x00, 2:240/3.0 -> 0x60
//   block 3: 2:240/5.0 -> 0x20 (also in the root, whose entry wins), 2:240/7.1 -> 0x80
const std::string kIndex = assemble(
    4 * 512,
    {
        // Block 0, the control block.
        {0x000, {0x00, 0x02}},              // block size 512
        {0x002, {0x01, 0x00, 0x00, 0x00}},  // root: block 1
        {0x006, {0x03, 0x00, 0x00, 0x00}},  // last block: 3
                                            // Block 1 at 0x200: an index block.
        {0x200, {0x02, 0x00, 0x00, 0x00}},  // child for keys below the first entry: block 2
        {0x20C, {0x01, 0x00}},              // one entry
        {0x20E, {0x1C, 0x00}},              // free space at 16 + 12
        {0x210,
         {0xF8, 0x01,                // key at 504
          0x08, 0x00,                // 8 bytes long
          0x40, 0x00, 0x00, 0x00,    // data offset 0x40
          0x03, 0x00, 0x00, 0x00}},  // child for keys above it: block 3
        {0x3F8, {0x02, 0x00, 0xF0, 0x00, 0x05, 0x00, 0x00, 0x00}},  // key 2:240/5.0
                                                                    // Block 2 at 0x400: a leaf.
        {0x400, {0xFF, 0xFF, 0xFF, 0xFF}},                          // -1: leaf
        {0x40C, {0x02, 0x00}},                                      // two entries
        {0x40E, {0x20, 0x00}},                                      // free space at 16 + 2 * 8
        {0x410,
         {0xFA, 0x01, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00}},  // key at 506, 6 bytes, data 0x00
        {0x418,
         {0xF2, 0x01, 0x08, 0x00, 0x60, 0x00, 0x00, 0x00}},  // key at 498, 8 bytes, data 0x60
        {0x5F2, {0x02, 0x00, 0xF0, 0x00, 0x03, 0x00, 0x00, 0x00}},  // key 2:240/3.0
        {0x5FA, {0x02, 0x00, 0xF0, 0x00, 0x01, 0x00}},              // key 2:240/1, no point word
                                                                    // Block 3 at 0x600: a leaf.
        {0x600, {0xFF, 0xFF, 0xFF, 0xFF}},                          // -1: leaf
        {0x60C, {0x02, 0x00}},                                      // two entries
        {0x60E, {0x20, 0x00}},                                      // free space
        {0x610,
         {0xF8, 0x01, 0x08, 0x00, 0x20, 0x00, 0x00, 0x00}},  // key at 504, 8 bytes, data 0x20
        {0x618,
         {0xF0, 0x01, 0x08, 0x00, 0x80, 0x00, 0x00, 0x00}},  // key at 496, 8 bytes, data 0x80
        {0x7F0, {0x02, 0x00, 0xF0, 0x00, 0x07, 0x00, 0x01, 0x00}},  // key 2:240/7.1
        {0x7F8, {0x02, 0x00, 0xF0, 0x00, 0x05, 0x00, 0x00, 0x00}},  // key 2:240/5.0
    });

// Five records; the last one ends the file well before 182 bytes behind its start.
const std::string kData =
    assemble(0x98, {
                       {0x00, {0x02, 0x00, 0xF0, 0x00, 0x01, 0x00,  // 2:240/1
                               0x00, 0x00,                          // hub 0
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // cost, fee, flags
                               0x00,                                // modem type
                               0x03, 0x00,                          // phone 3 bytes, no password
                               0x03, 0x03, 0x00,  // system 3, sysop 3, city 0 characters
                               0x04,              // packed text: 4 bytes
                               0x20,              // 9600 baud
                               '1',  '2',  '3',   // phone
                               0xD4, 0x4B,        // 19412: B O B
                               0xA4, 0x90}},      // 37028: J O '
                       {0x20,
                        {0x02, 0x00, 0xF0, 0x00, 0x05, 0x00,          // 2:240/5, the leaf's record
                         0x63, 0x00}},                                // hub 99; all lengths 0
                       {0x40, {0x02, 0x00, 0xF0, 0x00, 0x05, 0x00,    // 2:240/5, the root's record
                               0x01, 0x00,                            // hub 1
                               0x0C, 0x00, 0x00, 0x00, 0x01, 0x00,    // cost 12, fee 0, flags 1
                               0x00,                                  // modem type
                               0x01, 0x02,                            // phone 1 byte, password 2
                               0x03, 0x00, 0x00,                      // system 3 characters
                               0x02,                                  // packed text: 2 bytes
                               0x08,                                  // 2400 baud
                               '5',  'P',  'W',                       // phone, password
                               0x93, 0x06}},                          // 1683: E A N
                       {0x60, {0x02, 0x00, 0xF0, 0x00, 0x03, 0x00}},  // 2:240/3, nothing else
                       {0x80, {0x02, 0x00, 0xF0, 0x00, 0x07, 0x00,    // 2:240/7
                               0x01, 0x00,                            // point 1
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // phone 2 bytes
                               '7',  '7'}},
                   });

TEST(HandBuiltNodelist, LooksUpWhatTheBytesSay) {
    TempDir dir;
    dir.write("HAND.NDX", kIndex);
    dir.write("HAND.DAT", kData);
    const nodelist::NodelistDefs defs({"DummyNet HAND 2"});

    struct Case {
        const char* address;
        bool found;
        std::string phone = "", password = "", system = "", sysop = "";
        int16_t point = 0;
        uint16_t cost = 0;
    };
    const Case cases[] = {
        {"2:240/5.0", true, "5", "PW", "EAN", "", 1, 12},  // the root's entry, not the leaf's
        {"2:240/1.0", true, "123", "", "BOB", "JO'", 0, 0},
        {"2:240/3.0", true, "", "", "", "", 0, 0},
        {"2:240/7.1", true, "77", "", "", "", 1, 0},  // the last record of the file
        {"2:240/1.1", false},                         // a 6-byte key is point 0 only
        {"2:240/7.0", false},
        {"2:240/4.0", false},
        {"2:240/8.0", false},
        {"2:240/0.0", false},
        {"2:241/5.0", false},
        {"1:240/5.0", false},  // no nodelist for zone 1
    };
    for (const Case& c : cases) {
        nodelist::TNodeInfoRec info;
        info.phone = "before";
        const nodelist::V7FindResult result =
            nodelist::V7FindNode(defs, dir.path(), c.address, info);
        EXPECT_EQ(result.problem, "") << c.address;
        ASSERT_EQ(result.found, c.found) << c.address;
        if (!c.found) {
            EXPECT_EQ(info.phone, "before") << c.address;
            continue;
        }
        EXPECT_EQ(info.phone, c.phone) << c.address;
        EXPECT_EQ(info.password, c.password) << c.address;
        EXPECT_EQ(info.systemName, c.system) << c.address;
        EXPECT_EQ(info.sysopName, c.sysop) << c.address;
        EXPECT_EQ(info.point, c.point) << c.address;
        EXPECT_EQ(info.callCost, c.cost) << c.address;
    }
}

}  // namespace
