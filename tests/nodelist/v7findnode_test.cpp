// Looking nodes up through the files in a nodelist directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/v7findnode.h"
#include "nodelist/v7index.h"
#include "nodelist_fixture.h"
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
    // A failed ASSERT leaves this helper but not the test that called it; the lookups after it
    // then fail as well.
    void write(const std::string& base, const v7writer::Nodelist& list) {
        ASSERT_TRUE(v7writer::writeNodelist(dir_ / ("nl/" + base), list));
    }
    // The phone of the node found, "" when not found; info untouched then.
    std::string lookup(const nodelist::NodelistDefs& defs, const std::string& address) {
        nodelist::TNodeInfoRec info;
        // A marker that no node carries, so a lookup that fills info and then reports failure is
        // caught.
        info.phone = "untouched";
        const bool found = nodelist::V7FindNode(defs, dir_ / "nl/", address, info);
        if (!found) {
            EXPECT_EQ(info.phone, "untouched") << address;
        }
        // Works because the phone of each node built here is its address and so is never empty; a
        // node without a phone would look like one not found.
        return found ? info.phone : "";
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

TEST_F(V7FindNodeTest, NothingConfiguredOrMissingFilesIsNotFound) {
    dir_.write("nl/.keep", "");
    const auto list = smallList();
    dir_.write("nl/ONLYDAT.DAT", list.data);
    dir_.write("nl/ONLYNDX.NDX", list.index);
    // A configured list with no zone would otherwise open ".DAT" and ".NDX".
    dir_.write("nl/.DAT", list.data);
    dir_.write("nl/.NDX", list.index);
    // In order: nothing configured, an index missing, a data file missing, both missing, a line
    // with a base but no zone, and a list that doesn't serve zone 2. The address looked up is in
    // smallList, so the failure comes from the setup and not from the node.
    const std::vector<std::string> configs[] = {{},
                                                {"DummyNet ONLYDAT 2"},
                                                {"DummyNet ONLYNDX 2"},
                                                {"DummyNet ABSENT 2"},
                                                {"DummyNet 2"},
                                                {"DummyNet WORLD 1"}};
    for (const auto& config : configs) {
        const nodelist::NodelistDefs defs(config);
        EXPECT_EQ(lookup(defs, "2:240/5.0"), "") << (config.empty() ? "none" : config[0]);
    }
}

TEST_F(V7FindNodeTest, AnIndexBlockCutShortEndsTheLookupWithAnException) {
    dir_.write("nl/.keep", "");
    auto list = smallList();
    // Takes the end off the last block. That is the root, which every search has to read, so the
    // node asked for makes no difference.
    list.index.resize(list.index.size() - 200);
    write("CUT", list);
    const nodelist::NodelistDefs defs({"DummyNet CUT 2"});
    nodelist::TNodeInfoRec info;
    // Unlike a missing file, a block cut short is not reported as not found: the caller gets the
    // exception.
    EXPECT_THROW(nodelist::V7FindNode(defs, dir_ / "nl/", "2:240/5.0", info),
                 nodelist::IndexBlockUnreadable);
}

}  // namespace
