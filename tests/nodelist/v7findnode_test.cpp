// Looking nodes up through the files in a nodelist directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/v7findnode.h"
#include "nodelist/v7index.h"
#include "nodelist_fixture.h"
#include "platform/faultinjection.h"
#include "support/temp_dir.h"
#include "v7writer.h"

namespace {

// Two keys per block and keys of 8 bytes: five nodes don't fit into one block, so lookups have to
// descend, and the long keys leave room for the point.
v7writer::Nodelist smallList() {
    return v7writer::buildNodelist(
        {nodelist_test::node(2, 240, 1), nodelist_test::node(2, 240, 5),
         nodelist_test::node(2, 2448, 2010), nodelist_test::node(2, 2448, 2010, 1),
         nodelist_test::node(1, 100, 7)},
        {2, 8});
}

class V7FindNodeTest : public ::testing::Test {
  protected:
    void write(const std::string& base, const v7writer::Nodelist& list) {
        ASSERT_TRUE(v7writer::writeNodelist(dir_ / ("nl/" + base), list));
    }
    // The lookup; info untouched when nothing was found.
    nodelist::V7FindResult find(const nodelist::NodelistDefs& defs, const std::string& address,
                                nodelist::TNodeInfoRec& info) {
        info.phone = "untouched";
        const nodelist::V7FindResult result =
            nodelist::V7FindNode(defs, dir_ / "nl/", address, info);
        if (!result.found) {
            EXPECT_EQ(info.phone, "untouched") << address;
        }
        return result;
    }
    // The phone of the node found, "" when not found; the nodelist answered.
    std::string lookup(const nodelist::NodelistDefs& defs, const std::string& address) {
        nodelist::TNodeInfoRec info;
        const nodelist::V7FindResult result = find(defs, address, info);
        EXPECT_EQ(result.problem, "") << address;
        return result.found ? info.phone : "";
    }
    // What is wrong with the nodelist, "" when it answered.
    std::string problemOf(const nodelist::NodelistDefs& defs, const std::string& address) {
        nodelist::TNodeInfoRec info;
        const nodelist::V7FindResult result = find(defs, address, info);
        EXPECT_FALSE(result.found) << address;
        return result.problem;
    }

    TempDir dir_;
};

TEST_F(V7FindNodeTest, FindsNodesAndPointsOfTheZonesListed) {
    dir_.write("nl/.keep", "");
    write("WORLD", smallList());
    const nodelist::NodelistDefs defs({"DummyNet WORLD 1 2"});
    struct Case {
        const char* address;
        const char* phone;
    };
    // 65538 is 65536 + 2, so its low 16 bits name zone 2 and the lookup finds 2:240/1.0. Zone 3
    // fails because no configured line lists it, 2:240/2.0 although its zone is listed, because
    // the index has no such key.
    const Case cases[] = {
        {"2:240/1.0", "2:240/1.0"},
        {"2:240/5.0", "2:240/5.0"},
        {"2:2448/2010.0", "2:2448/2010.0"},
        {"2:2448/2010.1", "2:2448/2010.1"},
        {"1:100/7.0", "1:100/7.0"},
        {"2:240/5", ""},  // no point part: point text "" and node text "" give node 0
        {"2:240/2.0", ""},
        {"2:2448/2010.2", ""},
        {"3:240/1.0", ""},
        {"65538:240/1.0", "2:240/1.0"},  // numbers keep their low 16 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup(defs, c.address), c.phone) << c.address;
}

TEST_F(V7FindNodeTest, TwoLookupsGiveTheSameResult) {
    dir_.write("nl/.keep", "");
    write("WORLD", smallList());
    const nodelist::NodelistDefs defs({"DummyNet WORLD 2"});
    nodelist::TNodeInfoRec first;
    nodelist::TNodeInfoRec second;
    ASSERT_TRUE(nodelist::V7FindNode(defs, dir_ / "nl/", "2:2448/2010.1", first));
    ASSERT_TRUE(nodelist::V7FindNode(defs, dir_ / "nl/", "2:2448/2010.1", second));
    EXPECT_EQ(first.phone, second.phone);
    EXPECT_EQ(first.systemName, "SYSTEM 2010");
    EXPECT_EQ(second.systemName, first.systemName);
    // The system name is SYSTEM 2010 for the node and for its point alike, so the phone and this
    // number are what show that the point's record was read.
    EXPECT_EQ(second.point, 1);
}

TEST(V7FindNode, BothFilesUseTheBaseAsConfiguredInAnyCase) {
    struct Case {
        const char* written;
        const char* configured;
    };
    // Written and configured names differ in case in the first two pairs. The third has a base
    // longer than eight characters, which must not be shortened.
    const Case cases[] = {
        {"nodelist", "NODELIST"}, {"NODELIST", "NodeList"}, {"NODELIST2024", "NODELIST2024"}};
    for (const Case& c : cases) {
        // A directory for each case, so that NODELIST written for one case can't be found by
        // another.
        TempDir dir;
        ASSERT_TRUE(v7writer::writeNodelist(dir / c.written, smallList()));
        const nodelist::NodelistDefs defs({std::string("DummyNet ") + c.configured + " 2"});
        nodelist::TNodeInfoRec info;
        EXPECT_TRUE(nodelist::V7FindNode(defs, dir.path(), "2:240/5.0", info)) << c.configured;
        EXPECT_EQ(info.phone, "2:240/5.0") << c.configured;
    }
}

TEST_F(V7FindNodeTest, NothingConfiguredForTheZoneIsNotFound) {
    dir_.write("nl/.keep", "");
    write("WORLD", smallList());
    // A configured list with no zone would otherwise open ".DAT" and ".NDX".
    write("", smallList());
    const std::vector<std::string> configs[] = {{}, {"DummyNet 2"}, {"DummyNet WORLD 1"}};
    for (const auto& config : configs) {
        const nodelist::NodelistDefs defs(config);
        EXPECT_EQ(lookup(defs, "2:240/5.0"), "") << (config.empty() ? "none" : config[0]);
    }
}

TEST_F(V7FindNodeTest, AMissingOrUnreadableFileIsNamedWithTheReason) {
    dir_.write("nl/.keep", "");
    const auto list = smallList();
    dir_.write("nl/ONLYDAT.DAT", list.data);
    dir_.write("nl/ONLYNDX.NDX", list.index);
    write("WORLD", list);
    struct Case {
        const char* base;
        const char* problem;
    };
    const Case cases[] = {
        {"ONLYDAT", "ONLYDAT.NDX: No such file or directory"},
        {"ONLYNDX", "ONLYNDX.DAT: No such file or directory"},
        {"Absent", "Absent.DAT: No such file or directory"},  // the name as configured
    };
    for (const Case& c : cases)
        EXPECT_EQ(problemOf(nodelist::NodelistDefs({std::string("DummyNet ") + c.base + " 2"}),
                            "2:240/5.0"),
                  c.problem);
    // Root reads every file: only a fault makes an open fail for want of permission.
    const platform::ScopedFault denied(
        platform::FileOp::openFile, [](std::string_view path) { return path.ends_with(".NDX"); },
        EACCES);
    EXPECT_EQ(problemOf(nodelist::NodelistDefs({"DummyNet WORLD 2"}), "2:240/5.0"),
              "WORLD.NDX: Permission denied");
}

TEST_F(V7FindNodeTest, ADamagedIndexOrDataFileIsNamedWithWhatIsWrong) {
    dir_.write("nl/.keep", "");
    const auto list = smallList();
    const int32_t root = nodelist_test::IndexBytes(list.index).root();
    nodelist::V7ByteBlocks blocks(list.index);
    const int32_t at =
        nodelist::V7SearchIndex(blocks, nodelist_test::key(2, 240, 5), nodelist::V7CompareNodeKeys)
            .offset;
    ASSERT_GT(at, 0);
    const auto record = static_cast<size_t>(at);
    struct Case {
        const char* what;
        std::string index, data, problem;
    };
    const Case cases[] = {
        {"index cut short", list.index.substr(0, list.index.size() - 200), list.data,
         "WORLD.NDX: block " + std::to_string(root) + " is cut short by the end of the file"},
        {"data file ends before the record", list.index, list.data.substr(0, record),
         "WORLD.DAT: the record at offset " + std::to_string(at) +
             " lies beyond the end of the file"},
        {"data file ends inside the record", list.index, list.data.substr(0, record + 10),
         "WORLD.DAT: the record at offset " + std::to_string(at) +
             " is cut short by the end of the file"},
    };
    const nodelist::NodelistDefs defs({"DummyNet WORLD 2"});
    for (const Case& c : cases) {
        dir_.write("nl/WORLD.NDX", c.index);
        dir_.write("nl/WORLD.DAT", c.data);
        EXPECT_EQ(problemOf(defs, "2:240/5.0"), c.problem) << c.what;
    }
}

TEST_F(V7FindNodeTest, ARecordOfAnotherNodeThanItsKeyIsDamage) {
    // The nightly job replaced the data file first: the same layout, other nets.
    dir_.write("nl/.keep", "");
    const auto list = smallList();
    const auto replaced = v7writer::buildNodelist(
        {nodelist_test::node(2, 241, 1), nodelist_test::node(2, 241, 5),
         nodelist_test::node(2, 2449, 2010), nodelist_test::node(2, 2449, 2010, 1),
         nodelist_test::node(1, 101, 7)},
        {2, 8});
    ASSERT_EQ(replaced.data.size(), list.data.size());
    dir_.write("nl/WORLD.NDX", list.index);
    dir_.write("nl/WORLD.DAT", replaced.data);
    struct Case {
        const char* address;
        const char* stored;
    };
    const Case cases[] = {
        {"2:240/5.0", "2:241/5"}, {"2:2448/2010.1", "2:2449/2010"}, {"1:100/7.0", "1:101/7"}};
    const nodelist::NodelistDefs defs({"DummyNet WORLD 1 2"});
    for (const Case& c : cases) {
        nodelist::TNodeInfoRec info;
        const nodelist::V7FindResult result = find(defs, c.address, info);
        EXPECT_FALSE(result.found) << c.address;
        EXPECT_TRUE(result.problem.starts_with("WORLD.DAT: the record at offset ")) << c.address;
        const std::string asked(c.address, std::string_view(c.address).find('.'));
        EXPECT_TRUE(result.problem.ends_with(std::string(" is ") + c.stored + ", not " + asked +
                                             " as WORLD.NDX says"))
            << result.problem;
    }
}

}  // namespace
