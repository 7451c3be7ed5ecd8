// McMail's node file: which record an address finds, the texts of a record, the
// file on disk, and what a record puts into the node information.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "outbound/nodrecord.h"
#include "support/nod_record.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

// Point 0 is the node itself, written out as ".0" in the keys.
NodeAddress addr(uint16_t zone, uint16_t net, uint16_t node, uint16_t point = 0) {
    return NodeAddress{zone, net, node, point};
}

// Joins the records back to back in the order given, with nothing between them, as the lookup
// expects the file.
std::string records(const std::vector<NodRecordTexts>& texts) {
    std::string bytes;
    for (const NodRecordTexts& t : texts)
        bytes += nodRecord(t);
    return bytes;
}

// The system name of the record found, or none.
std::optional<std::string> systemFound(std::string_view bytes, const NodeAddress& a) {
    const std::optional<TNodRecord> r = findNodRecordIn(bytes, a);
    // Keeps "no record" apart from a record whose system name is empty.
    if (!r) return std::nullopt;
    return r->systemName();
}

// The address is looked for with a dash on both sides, 1:2/3 as "-1:2/3.0-". Without the leading
// dash it would be found in "-11:2/3.0-", without the trailing one in "-1:2/3.01-".
TEST(NodRecord, AnAddressFindsTheRecordWhoseKeyHoldsItsWholeForm) {
    // The key with several addresses has them joined by one dash and by two; all three must be
    // found. In "-1:2/3.01-" the point is not 1, as addresses are written without leading zeros.
    const std::string file = records({
        {.addressKey = "-11:2/3.0-", .systemName = "eleven"},
        {.addressKey = "-1:2/3.01-", .systemName = "leading zero point"},
        {.addressKey = "-2:5/6.0-2:5/7.0--2:5/6.4-", .systemName = "several"},
        {.addressKey = "-1:2/8.4-", .systemName = "point only"},
        {.addressKey = "1:2/9.0", .systemName = "no dashes"},
    });
    struct Case {
        NodeAddress a;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {addr(1, 2, 3), std::nullopt},  // neither in -11:2/3.0- nor in -1:2/3.01-
        {addr(11, 2, 3), "eleven"},    {addr(1, 2, 3, 1), std::nullopt},
        {addr(2, 5, 6), "several"},    {addr(2, 5, 7), "several"},
        {addr(2, 5, 6, 4), "several"}, {addr(1, 2, 8, 4), "point only"},
        {addr(1, 2, 8), std::nullopt},  // the node is not its point
        {addr(1, 2, 9), std::nullopt}, {addr(0, 0, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.Zone) + ":" + std::to_string(c.a.Net) + "/" +
                     std::to_string(c.a.Node) + "." + std::to_string(c.a.Point));
        EXPECT_EQ(systemFound(file, c.a), c.expected);
    }
}

// The address is in the second and the third record. The one ahead of them shows that the key
// decides and not merely the position.
TEST(NodRecord, TheFirstRecordOfTheFileWins) {
    const std::string file = records({
        {.addressKey = "-2:2/2.0-", .systemName = "other"},
        {.addressKey = "-1:2/3.0-", .systemName = "first"},
        {.addressKey = "-9:9/9.0--1:2/3.0-", .systemName = "second"},
    });
    EXPECT_EQ(systemFound(file, addr(1, 2, 3)), "first");
}

TEST(NodRecord, AnIncompleteLastRecordIsAbsent) {
    const std::string other = nodRecord({.addressKey = "-2:2/2.0-", .systemName = "other"});
    const std::string match = nodRecord({.addressKey = "-1:2/3.0-", .systemName = "match"});
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> expected;
    };
    // The key area ends before byte 256, where the password's length stands, so 300 bytes hold the
    // whole key of the match. It still does not count, because the record is incomplete. A partial
    // record at the end does not spoil the whole ones before it.
    const std::vector<Case> cases = {
        {"the match cut by one byte", other + match.substr(0, match.size() - 1), std::nullopt},
        {"only the key of the match", match.substr(0, 300), std::nullopt},
        {"a match before a partial record", match + other.substr(0, 10), "match"},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(systemFound(c.bytes, addr(1, 2, 3)), c.expected);
    }
}

TEST(NodRecord, TextsAreCutAtTheEndOfTheirAreas) {
    std::string bytes = nodRecord({.addressKey = "-1:2/3.0-",
                                   .password = "ABCDEFGHIJ",
                                   .phone = "49-30-1234",
                                   .flagsText = std::string(40, 'F'),
                                   .systemName = "Sys"});
    // A length of 200 claims far more than the password's area holds. The text has to end with the
    // area, after ten letters, and not run on into the fields behind. In a signed char 200 is -56,
    // so the length must also be read as unsigned.
    bytes[256] = static_cast<char>(200);  // the password's length byte
    bytes[905] = static_cast<char>(255);  // the flags text's
    const TNodRecord r(bytes);
    EXPECT_EQ(r.password(), "ABCDEFGHIJ");
    // The wrong lengths of the two other texts must not shift this one: each text has a fixed
    // place in the record.
    EXPECT_EQ(r.phone(), "49-30-1234");
    EXPECT_EQ(r.flagsText(), std::string(40, 'F'));
    EXPECT_EQ(r.systemName(), "Sys");
}

TEST(NodRecord, TextsKeepTheirBytes) {
    // The length is given because the text contains a zero byte; built from the literal alone, the
    // string would end after "A".
    const std::string odd("A\0\x03\n\r\xB3z", 7);
    const TNodRecord r(nodRecord({.addressKey = "-1:2/3.0-", .sysopName = odd}));
    EXPECT_EQ(r.sysopName(), odd);
    EXPECT_EQ(r.bytes().size(), kNodRecordSize);
}

TEST(NodRecord, ApplyStoresTheAddressAndCopiesTheTextsThatAreNotEmpty) {
    // Zone and point start at 9 to show that they are overwritten. City and call cost are set
    // because applying a record has to leave them alone.
    nodelist::TNodeInfoRec before;
    before.zone = 9;
    before.point = 9;
    before.password = "OLDPW";
    before.phone = "1-111";
    before.systemName = "Old System";
    before.city = "Old City";
    before.sysopName = "Old Sysop";
    before.callCost = 42;
    struct Case {
        const char* what;
        NodRecordTexts texts;
        std::string password, phone, systemName, sysopName;
    };
    // Longer than the 39 characters that the phone and the names are cut to. The password is cut
    // to 9, though a record can hold 10.
    const std::string long50(50, 'x');
    const std::vector<Case> cases = {
        {"all empty keep the old texts", {}, "OLDPW", "1-111", "Old System", "Old Sysop"},
        {"a phone replaces the old one",
         {.phone = "49-30-555"},
         "OLDPW",
         "49-30-555",
         "Old System",
         "Old Sysop"},
        {"every text",
         {.password = "SECRET", .phone = "2-2", .systemName = "Sys", .sysopName = "Op"},
         "SECRET",
         "2-2",
         "Sys",
         "Op"},
        {"cut to the widths shown",
         {.password = "0123456789", .phone = long50, .systemName = long50, .sysopName = long50},
         "012345678",
         std::string(39, 'x'),
         std::string(39, 'x'),
         std::string(39, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that texts set by one case cannot pass for kept ones in the
        // next.
        nodelist::TNodeInfoRec info = before;
        // These records have no address key, so the 1:2/3.4 checked below can only come from the
        // address passed in.
        ApplyNodRecord(addr(1, 2, 3, 4), info, TNodRecord(nodRecord(c.texts)));
        EXPECT_EQ(info.zone, 1);
        EXPECT_EQ(info.net, 2);
        EXPECT_EQ(info.node, 3);
        EXPECT_EQ(info.point, 4);
        EXPECT_EQ(info.password, c.password);
        EXPECT_EQ(info.phone, c.phone);
        EXPECT_EQ(info.systemName, c.systemName);
        EXPECT_EQ(info.sysopName, c.sysopName);
        EXPECT_EQ(info.city, "Old City");
        EXPECT_EQ(info.callCost, 42);
    }
}

// The file: found in any case, read in blocks, and afresh on every call.
TEST(NodRecordFile, FindsTheRecordAcrossTheFile) {
    // The filler's key does not match, so the search has to go through every filler to reach the
    // match. With 63 ahead the match is the 64th record, with 64 the 65th.
    const NodRecordTexts filler{.addressKey = "-2:2/2.0-", .systemName = "filler"};
    const NodRecordTexts match{.addressKey = "-1:2/3.0-", .password = "PW", .systemName = "match"};
    struct Case {
        size_t before;   // filler records ahead of the match
        bool truncated;  // the match is the file's last record, one byte short
    };
    // Around the size of the blocks the file is read in.
    const std::vector<Case> cases = {{0, false}, {63, false}, {64, false}, {130, false},
                                     {0, true},  {63, true},  {64, true},  {130, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.truncated ? " truncated" : ""));
        TempDir dir;
        std::string bytes =
            records(std::vector<NodRecordTexts>(c.before, filler)) + nodRecord(match);
        // One byte less leaves the fillers whole and only the match incomplete, so it must count
        // as absent wherever it lies.
        if (c.truncated) bytes.pop_back();
        dir.write("MCMAIL.NOD", bytes);
        const std::optional<TNodRecord> r = FindNodRecord(dir.path(), {}, addr(1, 2, 3));
        EXPECT_EQ(r.has_value(), !c.truncated);
        // NodPassword looks in the same file but has no separate sign for a missing record: it
        // gives an empty text.
        EXPECT_EQ(NodPassword(dir.path(), {}, addr(1, 2, 3)), c.truncated ? "" : "PW");
        if (r) {
            EXPECT_EQ(r->systemName(), "match");
        }
    }
}

TEST(NodRecordFile, IsFoundInAnyCaseAndThroughTheDriveMap) {
    TempDir dir;
    dir.write("mcm/mcmail.nod", nodRecord({.addressKey = "-1:2/3.0-", .password = "PW"}));
    platform::DriveMap drives;
    // Drive D stands for the temporary directory, so "d:\mcm\" leads to its mcm directory. The
    // letter is added in upper case and used in lower case.
    drives.add('D', dir.path());
    EXPECT_EQ(NodPassword(dir / "mcm/", {}, addr(1, 2, 3)), "PW");
    EXPECT_EQ(NodPassword("d:\\mcm\\", drives, addr(1, 2, 3)), "PW");
}

TEST(NodRecordFile, AMissingFileHasNoRecord) {
    TempDir dir;
    EXPECT_FALSE(FindNodRecord(dir.path(), {}, addr(1, 2, 3)));
    EXPECT_EQ(NodPassword(dir.path(), {}, addr(1, 2, 3)), "");
    // Writing a file below MCMAIL.NOD makes that name a directory, which has to count as no file.
    dir.write("MCMAIL.NOD/inside", "a directory of that name");
    EXPECT_FALSE(FindNodRecord(dir.path(), {}, addr(1, 2, 3)));
    // The mailer's directory: a link planted in the file's place is not read.
    dir.write("elsewhere/MCMAIL.NOD", nodRecord({.addressKey = "-1:2/3.0-", .password = "PW"}));
    std::filesystem::create_directories(dir / "linked");
    std::filesystem::create_symlink(dir / "elsewhere/MCMAIL.NOD", dir / "linked/MCMAIL.NOD");
    // The link's target holds a matching record with the password PW, so an empty text shows that
    // the link was not followed.
    EXPECT_EQ(NodPassword(dir / "linked/", {}, addr(1, 2, 3)), "");
}

// Records have a fixed size, so the first two versions of the file are equally long and only
// reading it again shows the change. An emptied file takes the password away as well.
TEST(NodRecordFile, EveryLookupReadsTheFileAgain) {
    TempDir dir;
    dir.write("MCMAIL.NOD", nodRecord({.addressKey = "-1:2/3.0-", .password = "FIRST"}));
    EXPECT_EQ(NodPassword(dir.path(), {}, addr(1, 2, 3)), "FIRST");
    dir.write("MCMAIL.NOD", nodRecord({.addressKey = "-1:2/3.0-", .password = "SECOND"}));
    EXPECT_EQ(NodPassword(dir.path(), {}, addr(1, 2, 3)), "SECOND");
    dir.write("MCMAIL.NOD", "");
    EXPECT_EQ(NodPassword(dir.path(), {}, addr(1, 2, 3)), "");
}

}  // namespace
}  // namespace outbound
