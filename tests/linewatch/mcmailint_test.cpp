// MCMAIL.INT: the record bytes, the display text and the file operations.

#include "linewatch/mcmailint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/drivemap.h"
#include "support/temp_dir.h"

namespace linewatch {
namespace {

// The size is passed along so that the zero bytes stay in the string.
std::string recordText(const std::array<uint8_t, 40>& r) {
    return std::string(reinterpret_cast<const char*>(r.data()), r.size());
}

// Pads a body to a full record: its bytes replace as many of the 40 zeros. The body may have 40
// bytes at most, or the result grows longer than a record.
std::string record(std::string_view body) {
    std::string r(40, '\0');
    r.replace(0, body.size(), body);
    return r;
}

TEST(McMailIntRecord, LengthCharactersAndZeros) {
    const std::string text45(45, 'x');
    struct Case {
        std::string text;
        bool marker;
        std::string expected;  // up to the first of the trailing zeros
    };
    // The first byte is the length, and the marker \x03 counts in it: 18 characters and the marker
    // make 19, or 0x13. A record has room for 39 characters after the length, so a text of 45 is
    // cut to 39, or to 38 behind a marker.
    const std::vector<Case> cases = {
        {"Linewatcher alive!", true, "\x13\x03Linewatcher alive!"},
        {"[LOGLENS]", false, "\x09[LOGLENS]"},
        {"", false, ""},
        {"", true, "\x01\x03"},
        {text45, false, "\x27" + std::string(39, 'x')},
        {text45, true, "\x27\x03" + std::string(38, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(recordText(buildMcMailIntRecord(c.text, c.marker)), record(c.expected));
    }
}

// The length byte decides how much is shown, limited by the 39 character bytes and by what is
// really there. A marker in first place is shown as "[BBS] ".
TEST(McMailIntRecord, DisplayText) {
    struct Case {
        std::string record;
        std::string shown;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: written
    // in one piece, "\x03Browsing" would begin with the escape \x03B.
    const std::vector<Case> cases = {
        {record("\x09\x03"
                "Browsing"),
         "[BBS] Browsing"},
        {record("\x01\x03"), "[BBS] "},
        {record("\x09[LOGLENS]"), "[LOGLENS]"},
        {record(""), ""},
        // The marker counts only as the first character.
        {record("\x03x\x03y"), "x\x03y"},
        // Bytes after the text carry no meaning.
        {record("\x02okGARBAGE"), "ok"},
        // A length above 39 takes the 39 character bytes only.
        {"\xFF" + std::string(39, 'a'), std::string(39, 'a')},
        // A cut-off record never reads beyond what is there.
        {"\x27"
         "abc",
         "abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(mcMailIntDisplayText(c.record), c.shown);
    }
}

// Each test gets a new fixture and so starts with an empty directory. Most tests pass no drive
// map, as their path is already a native one.
class McMailIntFile : public ::testing::Test {
  protected:
    std::string intPath() const { return dir / "MCMAIL.INT"; }
    TempDir dir;
};

TEST_F(McMailIntFile, WriteForLineThreePutsTheRecordAtOffset80) {
    dir.write("MCMAIL.INT", std::string(120, '\x55'));
    WriteMcMailInt("Linewatcher alive!", true, 3, dir.path(), nullptr);
    const std::string content = TempDir::read(intPath());
    ASSERT_EQ(content.size(), 120u);
    EXPECT_EQ(content.substr(0, 80), std::string(80, '\x55'));
    EXPECT_EQ(content.substr(80, 20), "\x13\x03Linewatcher alive!");
    // The 20 bytes of length, marker and text are followed by zeros to the end of the record, so
    // nothing of a longer old text remains.
    EXPECT_EQ(content.substr(100), std::string(20, '\0'));
}

TEST_F(McMailIntFile, WriteLeavesTheOtherLinesAlone) {
    std::string original;
    for (int line = 1; line <= 5; ++line)
        original += record("\x05line" + std::to_string(line));
    dir.write("MCMAIL.INT", original);
    WriteMcMailInt("[LOGLENS]", false, 2, dir.path(), nullptr);
    // An empty text clears the line: all 40 bytes become zero.
    WriteMcMailInt("", false, 4, dir.path(), nullptr);
    const std::string content = TempDir::read(intPath());
    ASSERT_EQ(content.size(), 200u);
    EXPECT_EQ(content.substr(0, 40), original.substr(0, 40));
    EXPECT_EQ(content.substr(40, 40), record("\x09[LOGLENS]"));
    EXPECT_EQ(content.substr(80, 40), original.substr(80, 40));
    EXPECT_EQ(content.substr(120, 40), std::string(40, '\0'));
    EXPECT_EQ(content.substr(160, 40), original.substr(160, 40));
    EXPECT_EQ(ReadMcMailInt(5, dir.path(), nullptr), "line5");
}

TEST_F(McMailIntFile, WriteBeyondTheEndExtendsWithZeros) {
    dir.write("MCMAIL.INT", record("\x02l1"));
    WriteMcMailInt("Browsing", true, 4, dir.path(), nullptr);
    const std::string content = TempDir::read(intPath());
    ASSERT_EQ(content.size(), 160u);
    EXPECT_EQ(content.substr(0, 40), record("\x02l1"));
    EXPECT_EQ(content.substr(40, 80), std::string(80, '\0'));
    EXPECT_EQ(ReadMcMailInt(4, dir.path(), nullptr), "[BBS] Browsing");
    EXPECT_EQ(ReadMcMailInt(2, dir.path(), nullptr), "");
}

TEST_F(McMailIntFile, LineZeroWritesNothing) {
    dir.write("MCMAIL.INT", "");
    WriteMcMailInt("[LOGLENS]", false, 0, dir.path(), nullptr);
    EXPECT_EQ(TempDir::read(intPath()), "");
}

// The write only changes a file that is already there. A missing one is neither created nor
// reported.
TEST_F(McMailIntFile, NoFileReadsEmptyAndWritingCreatesNothing) {
    WriteMcMailInt("[LOGLENS]", false, 1, dir.path(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(ReadMcMailInt(1, dir.path(), nullptr), "");
}

TEST_F(McMailIntFile, ShortFileReadsEmpty) {
    // Record 2 has 3 of its 40 bytes. mcMailIntDisplayText would show "l2" for them, but reading
    // from the file takes whole records only and gives an empty text.
    dir.write("MCMAIL.INT", record("\x02l1") + "\x02l2");  // record 2 cut off
    EXPECT_EQ(ReadMcMailInt(1, dir.path(), nullptr), "l1");
    EXPECT_EQ(ReadMcMailInt(2, dir.path(), nullptr), "");
    EXPECT_EQ(ReadMcMailInt(3, dir.path(), nullptr), "");
    EXPECT_EQ(ReadMcMailInt(0, dir.path(), nullptr), "");
}

TEST_F(McMailIntFile, FoundInAnyCaseThroughADosDrive) {
    dir.write("MCMAIL/mcmail.int", record("\x04idle"));
    platform::DriveMap drives;
    // The drive is added as 'c' and used below as both "C:" and "c:", so the letter's case must
    // not matter. The rest of the path is looked up under this directory.
    drives.add('c', dir.path());
    EXPECT_EQ(ReadMcMailInt(1, "C:\\MCMAIL\\", &drives), "idle");
    WriteMcMailInt("busy", false, 1, "c:\\mcmail\\", &drives);
    EXPECT_EQ(TempDir::read(dir / "MCMAIL/mcmail.int"), record("\x04"
                                                               "busy"));
    // The write must go to the existing lower-case file and not make a second one beside it in
    // upper case.
    EXPECT_FALSE(std::filesystem::exists(dir / "MCMAIL/MCMAIL.INT"));
}

}  // namespace
}  // namespace linewatch
