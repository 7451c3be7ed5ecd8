// Addresses, their text forms and the outbound names built from them.

#include "outbound/address.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "outbound/newdirectories.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

// Without a point the address is the node itself, which is point 0.
NodeAddress addr(uint16_t zone, uint16_t net, uint16_t node, uint16_t point = 0) {
    return {zone, net, node, point};
}

TEST(Address, TextAlwaysWritesThePoint) {
    EXPECT_EQ(AddressText({}), "0:0/0.0");
    EXPECT_EQ(AddressText(addr(1, 23, 45)), "1:23/45.0");
    EXPECT_EQ(AddressText(addr(65535, 65535, 65535, 65535)), "65535:65535/65535.65535");
}

TEST(Address, ParseTakesThePartialForms) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // The default zone 7 applies only when the text has no colon; "x:2/3" has one, so its
    // unreadable zone becomes 0. Other unreadable parts become 0 as well, as the node in "23/x"
    // and the point in "1:2/3.4.5". Numbers are kept in 16 bits: 70000 - 65536 = 4464.
    const Case cases[] = {
        {"5", "7:0/5.0"},
        {"2:", "2:0/0.0"},
        {"23/45", "7:23/45.0"},
        {"1:23/45.6", "1:23/45.6"},
        {"23/x", "7:23/0.0"},
        {"70000", "7:0/4464.0"},
        {"1:70000/3", "1:4464/3.0"},
        {"", "7:0/0.0"},
        {":/.", "0:0/0.0"},
        {"1:2/3.4.5", "1:2/3.0"},
        {"x:2/3", "0:2/3.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressText(ParseAddress(c.text, 7)), c.expected) << c.text;
    // The main zone is stored in 16 bits like any zone.
    EXPECT_EQ(ParseAddress("5", 65536 + 2).Zone, 2);
}

TEST(Address, CompareOrdersFieldByFieldUnsigned) {
    struct Case {
        NodeAddress a, b;
        int expected;
    };
    // The first field that differs decides, so 1:2/9.0 comes after 1:2/3.9 despite its lower
    // point. Read as a signed 16-bit number 40000 would be negative and sort before 1.
    const Case cases[] = {
        {addr(1, 2, 3, 4), addr(1, 2, 3, 4), 0}, {addr(1, 9, 9, 9), addr(2, 0, 0, 0), -1},
        {addr(1, 2, 9, 0), addr(1, 2, 3, 9), 1}, {addr(1, 2, 3, 0), addr(1, 2, 3, 1), -1},
        {addr(40000, 0, 0), addr(1, 0, 0), 1},  // unsigned, not negative
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareAddress(c.a, c.b), c.expected) << AddressText(c.a) << AddressText(c.b);
        // Swapping the arguments must turn the sign around, or sorting by this function would have
        // no consistent order.
        EXPECT_EQ(CompareAddress(c.b, c.a), -c.expected);
        EXPECT_EQ(SameAddress(c.a, c.b), c.expected == 0);
    }
}

TEST(Address, HexTextKeepsTheLowestDigitsAndHexValueRefusesNonsense) {
    EXPECT_EQ(hexText(0x2d, 4), "002d");
    EXPECT_EQ(hexText(0x1001, 3), "001");
    EXPECT_EQ(hexText(10, 3), "00a");
    struct Case {
        const char* text;
        uint32_t expected;
    };
    // One bad character spoils the whole text: "12g4" gives 0, not 0x12. Leading zeros do not
    // count towards the size, so twelve digits may still give 3, while 100000000 needs 33 bits and
    // gives 0. A result of 0 thus means either zero or unreadable.
    const Case cases[] = {
        {"0017002D", 0x17002d}, {"00a", 10},     {"00A", 10}, {"", 0}, {"12g4", 0}, {" 12", 0},
        {"000000000003", 3},    {"100000000", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(hexValue(c.text), c.expected) << c.text;
}

TEST(Address, NamesReadBackFromDirectoriesAndFiles) {
    struct Case {
        const char* dir;
        uint16_t zone;
    };
    // Only an extension of exactly three characters is taken as a zone: 00A is 10, and bak, which
    // is not hexadecimal, gives 0. With a shorter, longer or absent extension the directory counts
    // as the main zone, here 2.
    const Case dirs[] = {
        {"/srv/OUT", 2},      {"/srv/OUT/", 2},   {"/srv/out.001/", 1},  {"/srv/OUT.00A", 10},
        {"/srv/out.bak/", 0}, {"/srv/OUT.1/", 2}, {"/srv/OUT.0017/", 2}, {"", 2}};
    for (const Case& c : dirs)
        EXPECT_EQ(ZoneOfDir(c.dir, 2), c.zone) << c.dir;
    // Only net and node are replaced; zone 3 and point 9 stay from before. 0017 is 23 and 002d is
    // 45. A name that cannot be read sets both to 0 instead of leaving the old values.
    NodeAddress a = addr(3, 0, 0, 9);
    NetNodeOfName("0017002d", a);
    EXPECT_EQ(AddressText(a), "3:23/45.9");
    NetNodeOfName("00zz", a);
    EXPECT_EQ(AddressText(a), "3:0/0.9");
    EXPECT_EQ(PointOfName("00000003"), 3);
    EXPECT_EQ(PointOfName("0003"), 3);
    EXPECT_EQ(PointOfName("junk"), 0);
}

// Each test gets its own temporary directory with an empty mail/OUT as the base. tmp is declared
// last but is still constructed before the constructor's body uses it.
class OutboundDirTest : public ::testing::Test {
  protected:
    OutboundDirTest() { std::filesystem::create_directories(tmp / "mail/OUT"); }
    OutboundSite site(int32_t mainZone = 1) const { return {tmp / "mail/OUT", mainZone}; }
    TempDir tmp;
};

TEST_F(OutboundDirTest, NamesAndMakesTheDirectoryOfEachAddress) {
    struct Case {
        NodeAddress a;
        std::string dir;   // below mail/
        std::string base;  // FlowBaseName
    };
    // Zone 1 is the main zone here and uses OUT itself. Other zones add three hexadecimal digits:
    // 10 gives 00A, and 4097, which is 0x1001, keeps only 001. For a point the net and node move
    // into the directory name and the file is named after the point alone.
    const Case cases[] = {
        {addr(1, 23, 45), "OUT/", "0017002d"},
        {addr(1, 23, 45, 3), "OUT/0017002D.PNT/", "00000003"},
        {addr(2, 5, 6), "OUT.002/", "00050006"},
        {addr(10, 5, 6), "OUT.00A/", "00050006"},
        {addr(4097, 1, 2), "OUT.001/", "00010002"},
        {addr(3, 1, 2, 0x1234), "OUT.003/00010002.PNT/", "00001234"},
    };
    for (const Case& c : cases) {
        const OutboundPath path = OutboundDir(site(), c.a);
        ASSERT_TRUE(path) << AddressText(c.a);
        EXPECT_EQ(path.dir, tmp / ("mail/" + c.dir)) << AddressText(c.a);
        // OutboundDir only works out the name; the directory must not exist until make is called.
        EXPECT_FALSE(std::filesystem::exists(path.dir) && c.dir != "OUT/") << path.dir;
        {
            // The inner block matters: the destructor of made removes what it created unless keep
            // was called, so the check after the block shows that keep worked.
            NewDirectories made(site());
            ASSERT_TRUE(made.make(path.dir)) << path.dir;
            made.keep();
        }
        EXPECT_TRUE(std::filesystem::is_directory(path.dir)) << path.dir;
        EXPECT_EQ(FlowBaseName(c.a), c.base);
    }
    // Not kept: what was made goes again, what was there before stays.
    {
        NewDirectories made(site());
        ASSERT_TRUE(made.make(tmp / "mail/OUT.005/00010002.PNT/"));
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "mail/OUT.005"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "mail/OUT.002"));
}

TEST_F(OutboundDirTest, TheMainZoneNeverTakesAZoneExtension) {
    // A directory with the main zone's number is put there as a temptation, and mail for zone 2
    // must still go to OUT.
    std::filesystem::create_directories(tmp / "mail/OUT.002");
    const OutboundPath path = OutboundDir(site(2), addr(2, 5, 6));
    ASSERT_TRUE(path);
    EXPECT_EQ(path.dir, tmp / "mail/OUT/");
    // The same zone kept in 16 bits by the setting.
    EXPECT_EQ(OutboundDir(site(65536 + 2), addr(2, 5, 6)).dir, tmp / "mail/OUT/");
}

TEST_F(OutboundDirTest, UsesAnExistingDirectoryInAnyCase) {
    // Existing directories are found whatever their case, and the path returned keeps their
    // spelling. Otherwise a second OUT.001 would appear beside out.001 and split the mail of one
    // zone.
    std::filesystem::create_directories(tmp / "mail/out.001/0017002d.pnt");
    const OutboundPath path = OutboundDir(site(2), addr(1, 23, 45, 1));
    ASSERT_TRUE(path);
    EXPECT_EQ(path.dir, tmp / "mail/out.001/0017002d.pnt/");
    EXPECT_FALSE(std::filesystem::exists(tmp / "mail/OUT.001"));
}

TEST_F(OutboundDirTest, RefusesWithoutAnOutboundAndCreatesNoBase) {
    struct Case {
        OutboundSite site;
        OutboundFailure failure;
    };
    const Case cases[] = {
        {{"", 1}, OutboundFailure::noOutbound},
        {{tmp / "gone/OUT", 1}, OutboundFailure::missingBase},
        {{tmp / "mail/NEW", 1}, OutboundFailure::missingBase},
    };
    for (const Case& c : cases) {
        // One address in the main zone and one point in another zone, so that the failure is
        // reported on both ways to a directory.
        for (const NodeAddress& a : {addr(1, 2, 3), addr(2, 2, 3, 4)}) {
            const OutboundPath path = OutboundDir(c.site, a);
            EXPECT_EQ(path.failure, c.failure) << c.site.base;
            EXPECT_FALSE(path);
            EXPECT_TRUE(path.dir.empty());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "gone"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "mail/NEW"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "mail/NEW.002"));
}

TEST(OutboundNames, ANewNameTakesTheCaseOfItsModel) {
    struct Case {
        const char* model;
        const char* built;
        const char* name;
    };
    // Name and extension are judged separately. In "0017002d.CUT" the name is lower case and the
    // extension upper case, so the result mixes them too. A part of the model without letters, or
    // with mixed ones, says nothing, and that part stays as built.
    const Case cases[] = {
        {"139c0002.cut", "139c0002.OUT", "139c0002.out"},  // a Linux tosser's
        {"139C0002.CUT", "139c0002.OUT", "139C0002.OUT"},  // a DOS mailer's
        {"0017002d.CUT", "0017002d.HUT", "0017002d.HUT"},  // the monitor's own
        {"00000003.hut", "0017002d.OUT", "0017002d.out"},  // no letter: as built
        {"0017002D.Cut", "0017002d.OUT", "0017002D.OUT"},  // mixed: as built
        {"0017002d.-03", "0017002d.CLO", "0017002d.CLO"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inCaseOf(c.model, c.built), c.name) << c.model;
}

TEST_F(OutboundDirTest, OnALowerCaseBaseNewDirectoriesAreLowerCase) {
    std::filesystem::create_directories(tmp / "mail/outb");
    const OutboundSite lower{tmp / "mail/outb", 2};
    const OutboundPath path = OutboundDir(lower, addr(10, 23, 45, 3));
    ASSERT_TRUE(path);
    EXPECT_EQ(path.dir, tmp / "mail/outb.00a/0017002d.pnt/");
    NewDirectories made(lower);
    EXPECT_TRUE(made.make(path.dir));
    // The case of the base directory decides: below outb the extension becomes lower case, below
    // OUT the name stays as it was passed in.
    EXPECT_EQ(inSiteCase(lower, "0017002d.CLO"), "0017002d.clo");
    EXPECT_EQ(inSiteCase(site(), "0017002d.CLO"), "0017002d.CLO");
}

TEST_F(OutboundDirTest, AFileInTheWayIsAFailure) {
    // A plain file has the name the zone's directory needs. Finding the path still succeeds, since
    // nothing is created at that stage; make is what fails, and it leaves the reason in errno.
    tmp.write("mail/OUT.002", "not a directory");
    const OutboundPath path = OutboundDir(site(), addr(2, 1, 1));
    ASSERT_TRUE(path);
    NewDirectories made(site());
    EXPECT_FALSE(made.make(path.dir));
    EXPECT_EQ(errno, ENOTDIR);
}

}  // namespace
}  // namespace outbound
