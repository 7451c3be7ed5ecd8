// The zone list and the scan of a zone directory with its point directories.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "outbound/outbounddir.h"
#include "outbound/zonelist.h"
#include "platform/faultinjection.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

namespace fs = std::filesystem;

class ScanTest : public ::testing::Test {
  protected:
    // The base exists for every test, if only as an empty directory. Zone directories beside it
    // are made by the tests that need them.
    ScanTest() { fs::create_directories(tmp / "OUT"); }
    std::unique_ptr<TOutboundDir> open(const std::string& dir, int32_t mainZone = 2) const {
        return TOutboundDir::Open({tmp / "OUT", mainZone}, tmp / dir, {});
    }
    // Entry path below tmp -> kind column, in list order after "..".
    static std::vector<std::pair<std::string, std::string>> listed(const TOutboundDir& list,
                                                                   const TempDir& tmp) {
        // The temporary path ends in a slash, so cutting its length leaves names such as
        // OUT/00010002.OUT.
        std::vector<std::pair<std::string, std::string>> rows;
        for (const TOutboundEntry& e : list) {
            if (e.isNavigation()) continue;
            rows.emplace_back(e.EntryPath().substr(tmp.path().size()), StatusText(e));
        }
        return rows;
    }
    TempDir tmp;
};

TEST_F(ScanTest, ListsOutboundFilesByTheirExtensionAndTellsTheirKind) {
    struct Case {
        const char* name;
        const char* kind;  // nullptr: not listed
    };
    // The extension must have exactly three characters, so CL and CLOX are passed over. PLO is a
    // poll, while P with two other characters shows those two as they stand, even KT. The name
    // before the dot does not decide whether a file is listed.
    const Case cases[] = {
        {"00010001.IUT", "Pkt  I"},
        {"00010002.CUT", "Pkt  C"},
        {"00010003.DUT", "Pkt  D"},
        {"00010004.OUT", "Pkt  N"},
        {"00010005.HUT", "Pkt  H"},
        {"00010006.ILO", "Att  I"},
        {"00010007.CLO", "Att  C"},
        {"00010008.DLO", "Att  D"},
        {"00010009.FLO", "Att  N"},
        {"0001000a.HLO", "Att  H"},
        {"0001000b.PLO", "Poll  "},
        {"0001000c.P0a", "Pol:0a"},
        {"0001000d.PKT", "Pol:KT"},
        {"0001000e.REQ", "FReq  "},
        {"0001000f.BSY", "Busy  "},
        {"00010010.-03", "Try:03"},
        {"00010011.$01", "Overtr"},
        {"00010012.&01", "Undial"},
        {"00010013.#01", "Fail  "},
        {".0001001.FLO", "Att  N"},  // hidden
        {"00010014.TXT", nullptr},
        {"00010015.CL", nullptr},
        {"00010016.CLOX", nullptr},
        // Linux tossers and mailers write lower case: the kind counts in any case.
        {"00010017.clo", "Att  C"},
        {"00010018.Out", "Pkt  N"},
        {"00010019", nullptr},
        {"0001001a.req", "FReq  "},
        {"0001001b.p0a", "Pol:0a"},
        {"0001001e.bsy", "Busy  "},
        {"0001001f.-03", "Try:03"},
        {"00010020.hut", "Pkt  H"},
    };
    // Keyed by path, so this test leaves the order aside. Comparing whole maps catches a file too
    // many as well as one missing.
    std::map<std::string, std::string> expected;
    for (const Case& c : cases) {
        tmp.write(std::string("OUT/") + c.name, "x");
        if (c.kind != nullptr) expected[std::string("OUT/") + c.name] = c.kind;
    }
    // Named like a packet but not a regular file, so the scan must leave it out.
    ASSERT_EQ(::mkfifo((tmp / "OUT/0001001c.OUT").c_str(), 0600), 0);
    fs::create_directories(tmp / "OUT/0001001d.CUT");  // a directory is no file

    const auto list = open("OUT");
    ASSERT_NE(list, nullptr);
    std::map<std::string, std::string> got;
    for (const auto& [path, kind] : listed(*list, tmp))
        got[path] = kind;
    EXPECT_EQ(got, expected);
}

// An entry goes in ahead of those with the same address, so ties come out in the reverse of the
// order found: CUT, FLO, REQ are listed as REQ, FLO, CUT.
TEST_F(ScanTest, OrdersByAddressAndPutsTheLastFoundFirstAmongEqualOnes) {
    for (const char* name :
         {"0017002d.CUT", "0017002d.FLO", "0017002d.REQ", "00010002.OUT", "0017002c.HLO"})
        tmp.write(std::string("OUT/") + name, "");
    const auto list = open("OUT");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->at(0).isNavigation());
    // The search finds names in their order, so of 0017002d the REQ comes last.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"OUT/00010002.OUT", "Pkt  N"},
        {"OUT/0017002c.HLO", "Att  H"},
        {"OUT/0017002d.REQ", "FReq  "},
        {"OUT/0017002d.FLO", "Att  N"},
        {"OUT/0017002d.CUT", "Pkt  C"}};
    EXPECT_EQ(listed(*list, tmp), expected);
}

TEST_F(ScanTest, AnEmptyDirectoryStillHasTheNavigationEntryAndAnEmptyPathNoList) {
    const auto list = open("OUT");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    EXPECT_TRUE(list->at(0).isNavigation());
    EXPECT_EQ(list->at(0).BaseName, "..");
    // An empty path gives a null pointer and not a list holding only \"..\", so callers have to
    // check the result before using it.
    EXPECT_EQ(TOutboundDir::Open({tmp / "OUT", 2}, "", {}), nullptr);
}

TEST_F(ScanTest, PointDirectoriesGiveEachFileItsPointAndAreEnteredOnlyAsDirectories) {
    // Names are hexadecimal: 0017 is net 23 and 002d is node 45. In a point directory the
    // directory gives net and node and the file gives the point, for which the short name 0004 is
    // enough.
    tmp.write("OUT.003/0017002d.CUT", "");
    tmp.write("OUT.003/0017002d.PNT/00000003.FLO", "");
    tmp.write("OUT.003/0017002d.PNT/0004.OUT", "");
    tmp.write("OUT.003/0017002D.pnt/00000005.CUT", "");  // found in any case
    // Not followed: a linked point directory and a point directory's own subdirectories.
    tmp.write("elsewhere/00000009.CUT", "");
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "OUT.003/00010001.PNT");
    tmp.write("OUT.003/0017002d.PNT/00010001.PNT/00000007.CUT", "");

    const auto list = open("OUT.003");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> rows;
    for (const TOutboundEntry& e : *list) {
        if (!e.isNavigation()) rows.push_back(AddressText(e.Address) + " " + e.Name);
    }
    const std::vector<std::string> expected = {"3:23/45.0 0017002d.CUT", "3:23/45.3 00000003.FLO",
                                               "3:23/45.4 0004.OUT", "3:23/45.5 00000005.CUT"};
    EXPECT_EQ(rows, expected);
    // The zone comes from the suffix .003, although the main zone is 2. The point is still 0, so
    // reading the point directories left the list's own address as it was.
    EXPECT_EQ(list->Address.Zone, 3);
    EXPECT_EQ(list->Address.Point, 0);
}

TEST_F(ScanTest, ZoneListTakesTheBaseAndItsZoneDirectoriesOncePerZone) {
    fs::create_directories(tmp / "OUT.1");    // main zone again: dropped
    fs::create_directories(tmp / "OUT.002");  // main zone 2 again: dropped
    fs::create_directories(tmp / "out.001");  // made by a mailer in lower case
    fs::create_directories(tmp / "OUT.bak");  // not hexadecimal: zone 0
    fs::create_directories(tmp / "target");
    // A link beside the base is no zone: another user may have planted it.
    fs::create_directory_symlink(tmp / "target", tmp / "OUT.004");
    tmp.write("OUT.005", "a plain file");
    fs::create_directories(tmp / "OUTX.006");

    // Entries come in order of zone, with the base as zone 2. A suffix that is no number gives
    // zone 0 and so stands first.
    const auto zones = ListZones({tmp / "OUT", 2});
    std::vector<std::string> rows;
    for (const TZoneEntry& z : *zones)
        rows.push_back(std::to_string(z.Zone) + " " + z.Path.substr(tmp.path().size()));
    const std::vector<std::string> expected = {"0 OUT.bak", "1 out.001", "2 OUT"};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(zones->indexOfZone(2), 2u);
    // An unknown zone gives index 0, the same as the first entry, so the result alone does not
    // tell whether the zone was found.
    EXPECT_EQ(zones->indexOfZone(4), 0u);
    EXPECT_EQ(zones->indexOfZone(9), 0u);
}

TEST_F(ScanTest, WithoutAnOutboundNothingIsListed) {
    // Searched as written, an empty base would match the working directory's ".001".
    tmp.write(".001/00010002.CUT", "");
    // The working directory belongs to the whole process. The result is kept in a variable so that
    // the old directory is back before anything is checked.
    const fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    const bool none = ListZones({"", 2})->empty();
    fs::current_path(before);
    EXPECT_TRUE(none);
    // A missing base gives an empty list and not a null pointer.
    EXPECT_TRUE(ListZones({tmp / "gone", 2})->empty());
}

TEST_F(ScanTest, AnEntryActsOnTheFileItWasFoundAs) {
    // The main zone's own zone directory beside the base, holding a file of the same
    // name as one in the base.
    tmp.write("OUT/00010002.CUT", "in the base");
    tmp.write("OUT.002/00010002.CUT", "in the zone directory");
    const auto list = open("OUT.002");
    ASSERT_EQ(list->count(), 2u);
    TOutboundEntry& e = list->at(1);
    EXPECT_EQ(e.EntryPath(), tmp / "OUT.002/00010002.CUT");
    // 21 is the length of the text in the zone directory; the file in the base has 11 bytes. A
    // path worked out again from the address would lead to the base, since 2 is the main zone.
    EXPECT_EQ(entrySize(e, list->driveMap()), 21);
    e.toggleMark();
    deleteMarkedEntries(*list);
    EXPECT_EQ(list->count(), 1u);
    EXPECT_FALSE(fs::exists(tmp / "OUT.002/00010002.CUT"));
    EXPECT_TRUE(fs::exists(tmp / "OUT/00010002.CUT"));
}

TEST_F(ScanTest, ShowingADirectoryCreatesNone) {
    tmp.write("OUT.bak/0017002d.PNT/00000001.FLO", "C:\\X\n");
    tmp.write("OUT.bak/0017002d.CUT", "x");
    const auto zones = ListZones({tmp / "OUT", 2});
    // OUT.bak counts as zone 0 and sorts first, so at(0) below is that directory and not the base.
    ASSERT_EQ(zones->count(), 2u);
    const auto list = TOutboundDir::Open({tmp / "OUT", 2}, zones->at(0).Path, {});
    ASSERT_EQ(list->count(), 3u);
    for (TOutboundEntry& e : *list) {
        // The values do not matter here. The calls are made because looking up size and date works
        // with paths, and that must not create a directory for zone 0.
        entrySize(e, list->driveMap());
        entryDate(e, list->driveMap());
    }
    EXPECT_EQ(list->Address.Zone, 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tmp.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OUT", "OUT.bak"}));
}

TEST_F(ScanTest, DeletingPassesOverAFileThatStaysAndKeepsUnmarkedEntries) {
    for (const char* name : {"00010001.CUT", "00010002.CUT", "00010003.CUT"})
        tmp.write(std::string("OUT/") + name, "");
    const auto list = open("OUT");
    ASSERT_EQ(list->count(), 4u);
    for (TOutboundEntry& e : *list)
        entrySize(e, list->driveMap());  // shown: each notes its file
    EXPECT_FALSE(hasMarked(*list));
    // The first and the last file are marked, with an unmarked one between them. Removing the
    // first will fail, so the last shows whether deleting goes on after a failure.
    list->at(1).toggleMark();
    list->at(3).toggleMark();
    EXPECT_TRUE(hasMarked(*list));
    {
        // Removing this one file fails with EACCES as long as the fault object lives. The inner
        // block ends it before the checks that follow.
        platform::ScopedFault fault(
            platform::FileOp::removeFile,
            [](std::string_view path) { return path.ends_with("00010001.CUT"); }, EACCES);
        // The result counts the files really deleted: two were marked, one stayed. A single hit
        // shows that the failed removal was tried once and not repeated.
        EXPECT_EQ(deleteMarkedEntries(*list), 1u);
        EXPECT_EQ(fault.hits(), 1);
    }
    // The file that stayed stays listed and marked.
    ASSERT_EQ(list->count(), 3u);
    // With 00010003.CUT gone, the two remaining files keep their order and their marks, so a later
    // attempt would act on the same entry.
    EXPECT_EQ(list->at(1).Name, "00010001.CUT");
    EXPECT_TRUE(list->at(1).Marked);
    EXPECT_EQ(list->at(2).Name, "00010002.CUT");
    EXPECT_FALSE(list->at(2).Marked);
    EXPECT_TRUE(fs::exists(tmp / "OUT/00010001.CUT"));
    EXPECT_TRUE(fs::exists(tmp / "OUT/00010002.CUT"));
    EXPECT_FALSE(fs::exists(tmp / "OUT/00010003.CUT"));
}

}  // namespace
}  // namespace outbound
