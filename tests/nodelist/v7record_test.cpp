// Unpacking text and decoding the data file's records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/untypedfile.h"
#include "nodelist/v7record.h"
#include "support/temp_dir.h"

namespace {

// Stores each word low byte first, the order the decoder reads: 19412, which is 0x4BD4, becomes
// 0xD4 0x4B.
std::vector<uint8_t> words(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> bytes;
    for (const uint16_t w : values) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

TEST(V7Unpack, ThreeCharactersPerWord) {
    struct Case {
        std::vector<uint8_t> packed;
        std::string text;
    };
    // Each word is a base 40 number with the first character in the highest place. 63999 is 39 *
    // 1600 + 39 * 40 + 39 and gives character 39, a NUL, three times; 0 gives three spaces. The
    // NULs stay in the unpacked text and do not end it.
    const Case cases[] = {
        {words({0}), "   "},
        {words({63999}), std::string(3, '\0')},
        // B=12 O=5 B=12; J=23 O=5 '=28; 0=29 9=38 Q=26.
        {words({12 * 1600 + 5 * 40 + 12, 23 * 1600 + 5 * 40 + 28}), "BOBJO'"},
        {words({29 * 1600 + 38 * 40 + 26}), "09Q"},
        {{0xD4, 0x4B, 0x07}, "BOB"},  // an odd last byte is not a word
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nodelist::V7Unpack(c.packed), c.text);
}

// A record: the fixed part, then phone, password and packed text.
std::vector<uint8_t> record(const std::string& phone, const std::string& password,
                            std::vector<uint8_t> packed, uint8_t systemLength, uint8_t sysopLength,
                            uint8_t cityLength, int packedLength = -1) {
    // The fixed part takes 22 bytes, words low byte first. The three name lengths count characters
    // of the unpacked text, while the packed length counts bytes and follows from packed, unless
    // packedLength replaces it with a claim that does not match.
    std::vector<uint8_t> bytes = {
        0x02,
        0x00,
        0xF0,
        0x00,
        0x05,
        0x00,  // 2:240/5
        0x63,
        0x00,  // hub 99
        0x0C,
        0x00,
        0x01,
        0x80,  // cost 12, fee 0x8001
        0x12,
        0x34,  // flags 0x3412
        0x07,  // modem type
        static_cast<uint8_t>(phone.size()),
        static_cast<uint8_t>(password.size()),
        systemLength,
        sysopLength,
        cityLength,
        static_cast<uint8_t>(packedLength < 0 ? packed.size() : size_t(packedLength)),
        0x30,  // 14400 baud
    };
    // Byte by byte: GCC 12 at -O2 takes a range insert here for an overflow.
    for (const char c : phone + password)
        bytes.push_back(static_cast<uint8_t>(c));
    for (const uint8_t b : packed)
        bytes.push_back(b);
    return bytes;
}

// "BOBJO'CAT" with C=10 A=2 T=7.
const std::vector<uint8_t> kNames =
    words({12 * 1600 + 5 * 40 + 12, 23 * 1600 + 5 * 40 + 28, 10 * 1600 + 2 * 40 + 7});

TEST(V7Record, DecodesTheFixedFieldsAndTheTexts) {
    nodelist::TNodeInfoRec info;
    ASSERT_TRUE(nodelist::decodeV7Record(record("49-234-1", "SECRET", kNames, 3, 4, 2), info));
    EXPECT_EQ(info.zone, 2);
    EXPECT_EQ(info.net, 240);
    EXPECT_EQ(info.node, 5);
    EXPECT_EQ(info.point, 99);
    EXPECT_EQ(info.callCost, 12);
    // The top bit is set to see that the fee is read as unsigned; sign extension would make it
    // negative.
    EXPECT_EQ(info.msgFee, 0x8001);
    EXPECT_EQ(info.nodeFlags, 0x3412);
    EXPECT_EQ(info.modemType, 7);
    EXPECT_EQ(info.phone, "49-234-1");
    EXPECT_EQ(info.password, "SECRET");
    // The nine unpacked characters are split by the lengths 3, 4 and 2 alone, in the order system,
    // sysop, city; no separator marks the borders.
    EXPECT_EQ(info.systemName, "BOB");
    EXPECT_EQ(info.sysopName, "JO'C");
    EXPECT_EQ(info.city, "AT");
    EXPECT_EQ(info.baudCode, 0x30);
}

TEST(V7Record, TextsAreCutToTheirFieldsAndToWhatIsThere) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string phone, password, system, sysop, city;
    };
    const std::string longPhone(45, '7');
    // A phone keeps 39 characters and a password 9. Names take from what is left of the unpacked
    // text: of 9 characters, lengths 6, 6 and 6 get 6, 3 and none. A packed length of 5 covers two
    // whole words, so a system name of 9 gets 6 characters.
    const Case cases[] = {
        {"all empty", record("", "", {}, 0, 0, 0), "", "", "", "", ""},
        {"names without packed text", record("1", "", {}, 3, 3, 3), "1", "", "", "", ""},
        {"long phone and password", record(longPhone, "PASSWORD12", {}, 0, 0, 0),
         longPhone.substr(0, 39), "PASSWORD1", "", "", ""},
        {"names longer than the text", record("", "", kNames, 6, 6, 6), "", "", "BOBJO'", "CAT",
         ""},
        {"odd packed length: whole words", record("", "", kNames, 9, 0, 0, 5), "", "", "BOBJO'", "",
         ""},
    };
    for (const Case& c : cases) {
        nodelist::TNodeInfoRec info;
        ASSERT_TRUE(nodelist::decodeV7Record(c.bytes, info)) << c.what;
        EXPECT_EQ(info.phone, c.phone) << c.what;
        EXPECT_EQ(info.password, c.password) << c.what;
        EXPECT_EQ(info.systemName, c.system) << c.what;
        EXPECT_EQ(info.sysopName, c.sysop) << c.what;
        EXPECT_EQ(info.city, c.city) << c.what;
    }
}

TEST(V7Record, VariablePartOverItsLimitUsesTheBytesRead) {
    // 100 + 50 + 40 bytes claimed, 160 bytes read: the packed text gets 10 of them.
    std::vector<uint8_t> packed;
    for (int i = 0; i < 20; ++i) {
        const auto w = words({12 * 1600 + 5 * 40 + 12});
        packed.insert(packed.end(), w.begin(), w.end());
    }
    std::vector<uint8_t> bytes =
        record(std::string(100, '1'), std::string(50, 'P'), packed, 60, 0, 0);
    bytes.resize(nodelist::kV7RecordMaxBytes);
    nodelist::TNodeInfoRec info;
    ASSERT_TRUE(nodelist::decodeV7Record(bytes, info));
    EXPECT_EQ(info.phone, std::string(39, '1'));
    EXPECT_EQ(info.password, std::string(9, 'P'));
    // Phone and password take up their claimed 150 bytes in the record even though only 39 and 9
    // characters are kept, so the packed text starts after all of them. Its 10 bytes are 5 words,
    // hence 15 characters instead of the 60 claimed.
    EXPECT_EQ(info.systemName, "BOBBOBBOBBOBBOB");
}

TEST(V7Record, ARecordMissingItsOwnBytesIsUnreadable) {
    const auto full = record("123", "PW", kNames, 3, 3, 3);
    // The sizes are nothing at all, one byte less than the fixed part, and one byte less than the
    // lengths add up to. A refused record must leave info as it was, so the size has to be checked
    // before a field is stored.
    for (const size_t size : {size_t{0}, size_t{21}, full.size() - 1}) {
        nodelist::TNodeInfoRec info;
        info.phone = "untouched";
        EXPECT_FALSE(nodelist::decodeV7Record(std::span(full).first(size), info)) << size;
        EXPECT_EQ(info.phone, "untouched");
    }
}

TEST(V7ReadNodeRecord, TheLastRecordOfTheFileIsReadable) {
    const auto first = record("111", "", kNames, 3, 3, 3);
    const auto last = record("222", "", kNames, 3, 3, 3);
    std::string file(first.begin(), first.end());
    file.append(last.begin(), last.end());
    TempDir dir;
    uisupport::UntypedFile data;
    ASSERT_TRUE(uisupport::FileOpenRead(data, dir.write("NODELIST.DAT", file)));

    struct Case {
        int32_t offset;
        bool readable;
        std::string phone;
    };
    // Each record has 22 + 3 + 6 = 31 bytes, so the file has 62. From offset 32 the length bytes
    // are read one place off: phone 0, password 3, packed 48, which needs 73 bytes where 30
    // remain.
    const Case cases[] = {{0, true, "111"},
                          {static_cast<int32_t>(first.size()), true, "222"},
                          {static_cast<int32_t>(first.size() + 1), false, "before"},
                          {static_cast<int32_t>(file.size()), false, "before"},
                          {-22, false, "before"}};
    for (const Case& c : cases) {
        nodelist::TNodeInfoRec info;
        info.phone = "before";
        EXPECT_EQ(nodelist::V7ReadNodeRecord(info, c.offset, data), c.readable) << c.offset;
        EXPECT_EQ(info.phone, c.phone) << c.offset;
    }
}

}  // namespace
