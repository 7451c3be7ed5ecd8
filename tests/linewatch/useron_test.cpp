// USERON.BBS records: layout, decoding of outside bytes and the record writer.

#include "linewatch/useron.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace linewatch {
namespace {

// The length is passed along because records contain zero bytes, at which a plain C string would
// end.
std::string bytesOf(std::span<const uint8_t> b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// The fake node's record for line 3, byte by byte.
std::string expectedFakeRecord(uint8_t line) {
    // A record has 214 bytes, and what is not set here stays zero. Strings start with a length
    // byte: name at 0, alias at 36, city at 75, status text at 103. The line is the byte at 72.
    std::string r(214, '\0');
    r.replace(0, 6, "\x05Sysop");
    r.replace(36, 6, "\x05Sysop");
    r[72] = static_cast<char>(line);
    r.replace(75, 5, "\x04Home");
    // Status 255 is the value with which the status page shows the record's own text.
    r[101] = '\xFF';
    r.replace(103, 11, "\x0A[LOGLENS\xFD]");
    return r;
}

TEST(UserOnRecord, FakeNodeRecordBytes) {
    EXPECT_EQ(bytesOf(fakeNodeUserOn(3).encode()), expectedFakeRecord(3));
    // Only the low 8 bits of the line fit.
    EXPECT_EQ(bytesOf(fakeNodeUserOn(0x0102).encode()), expectedFakeRecord(2));
}

TEST(UserOnRecord, EncodeCutsStringsAndStoresNumbersLittleEndian) {
    UserOnRecord r;
    // The name is 5 characters over its limit of 35 and the alias just one, so both a clear and a
    // narrow excess are cut.
    r.name = std::string(40, 'n');
    r.alias = std::string(36, 'a');
    r.line = 7;
    r.baud = 0x7080;
    r.city = std::string(30, 'c');
    r.status = 4;
    r.attributes = 0x81;
    r.statusText = std::string(12, 's');
    r.calls = 0x1234;
    const auto bytes = r.encode();
    // The length byte gives the length after the cut, 35, not the original 40.
    EXPECT_EQ(bytes[0], 35);
    EXPECT_EQ(bytes[36], 35);
    EXPECT_EQ(bytes[72], 7);
    // 0x7080 (28800) is stored as 0x80, 0x70.
    EXPECT_EQ(bytes[73], 0x80);
    EXPECT_EQ(bytes[74], 0x70);
    EXPECT_EQ(bytes[75], 25);
    EXPECT_EQ(bytes[101], 4);
    EXPECT_EQ(bytes[102], 0x81);
    EXPECT_EQ(bytes[103], 10);
    EXPECT_EQ(bytes[113], 's');
    // The bytes from 114 to 211, between the status text and the call count, are written as zeros.
    EXPECT_EQ(bytesOf(std::span(bytes).subspan(114, 98)), std::string(98, '\0'));
    EXPECT_EQ(bytes[212], 0x34);
    EXPECT_EQ(bytes[213], 0x12);

    // Decoding returns the cut strings, so only values within the limits survive the round trip
    // unchanged.
    const UserOnRecord back = UserOnRecord::decode(bytes);
    EXPECT_EQ(back.name, std::string(35, 'n'));
    EXPECT_EQ(back.alias, std::string(35, 'a'));
    EXPECT_EQ(back.city, std::string(25, 'c'));
    EXPECT_EQ(back.statusText, std::string(10, 's'));
    EXPECT_EQ(back.baud, 0x7080);
    EXPECT_EQ(back.calls, 0x1234);
    EXPECT_EQ(back.attributes, 0x81);
}

TEST(UserOnRecord, DecodeOfOutsideBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        UserOnRecord expected;
    };
    std::string full = expectedFakeRecord(3);
    // Low byte first: 0x05, 0x01 is read as 0x0105.
    full[212] = 0x05;
    full[213] = 0x01;
    UserOnRecord fakeWithCalls = fakeNodeUserOn(3);
    fakeWithCalls.calls = 0x0105;

    // Every byte is 'z' (0x7A, 122), so the length bytes of alias and city also exceed their
    // fields of 35 and 25 bytes and are limited without being set here.
    std::string clamped(214, 'z');
    clamped[0] = '\xFF';    // name: only its 35 bytes
    clamped[103] = '\x30';  // status text: only its 10 bytes
    UserOnRecord clampedRecord;
    clampedRecord.name = std::string(35, 'z');
    clampedRecord.alias = std::string(35, 'z');
    clampedRecord.line = 'z';
    clampedRecord.baud = 0x7A7A;
    clampedRecord.city = std::string(25, 'z');
    clampedRecord.status = 'z';
    clampedRecord.attributes = 'z';
    clampedRecord.statusText = std::string(10, 'z');
    clampedRecord.calls = 0x7A7A;

    UserOnRecord cut;  // the name's length says 5, two characters arrived
    // Missing bytes count as zero and the length byte is still obeyed: "Sy" is followed by three
    // zero characters. The explicit 5 keeps them in the string.
    cut.name = std::string("Sy\0\0\0", 5);

    const std::vector<Case> cases = {
        {"full record", full, fakeWithCalls},
        {"lengths beyond the fields", clamped, clampedRecord},
        {"cut inside the name", "\x05Sy", cut},
        {"nothing", "", UserOnRecord{}},
        {"up to the line byte", expectedFakeRecord(9).substr(0, 73),
         [] {
             // The 73 bytes end with the line byte at 72, so all later fields keep their defaults.
             UserOnRecord r;
             r.name = r.alias = "Sysop";
             r.line = 9;
             return r;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(UserOnRecord::decode(std::span(p, c.bytes.size())), c.expected);
    }
}

TEST(UserOnFile, WritesOnlyTheLinesRecord) {
    TempDir dir;
    std::string original;
    // A different fill character for each record makes a write at the wrong offset visible.
    for (char c : {'1', '2', '3'})
        original += std::string(214, c);
    dir.write("USERON.BBS", original);
    const auto record = fakeNodeUserOn(2).encode();
    EXPECT_TRUE(writeUserOnRecord(dir.path(), 2, record, nullptr));
    EXPECT_EQ(TempDir::read(dir / "USERON.BBS"),
              original.substr(0, 214) + expectedFakeRecord(2) + original.substr(428));
}

TEST(UserOnFile, ExtendsAShortFileAndNeverCreatesOne) {
    TempDir dir;
    const auto record = fakeNodeUserOn(3).encode();
    // Without a file the write fails and leaves the directory empty.
    EXPECT_FALSE(writeUserOnRecord(dir.path(), 3, record, nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    dir.write("useron.bbs", std::string(100, 'x'));  // found in any case
    EXPECT_TRUE(writeUserOnRecord(dir.path(), 3, record, nullptr));
    EXPECT_EQ(TempDir::read(dir / "useron.bbs"),
              std::string(100, 'x') + std::string(328, '\0') + expectedFakeRecord(3));
    // The record went into the existing lower-case file, not into a second one beside it.
    EXPECT_FALSE(std::filesystem::exists(dir / "USERON.BBS"));
}

}  // namespace
}  // namespace linewatch
