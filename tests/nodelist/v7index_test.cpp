// The index search over trees the writer builds, and over damaged indexes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nodelist/v7index.h"
#include "nodelist/v7record.h"
#include "nodelist_fixture.h"
#include "v7writer.h"

namespace {

using nodelist::V7Block;
using nodelist::V7BlockRead;
using nodelist_test::IndexBytes;
using nodelist_test::key;

// Counts the blocks a search reads.
class CountingBlocks final : public nodelist::V7BlockSource {
  public:
    explicit CountingBlocks(const std::string& bytes) : bytes_(bytes) {}
    V7BlockRead read(int64_t offset, V7Block& block) override {
        // Counted before the read is passed on, so reads that fail count too.
        ++reads;
        return bytes_.read(offset, block);
    }
    int reads = 0;

  private:
    nodelist::V7ByteBlocks bytes_;
};

// Returns the place of the node's record in the data file, or -1 when the key isn't found. Each
// call reads the index anew, so a change made to the bytes between two calls takes effect.
int32_t search(const std::string& index, uint16_t zone, uint16_t net, uint16_t node,
               uint16_t point = 0) {
    nodelist::V7ByteBlocks blocks(index);
    return nodelist::V7SearchIndex(blocks, key(zone, net, node, point),
                                   nodelist::V7CompareNodeKeys);
}

// Nodes 2:240/1, 3, 5 ...: the even numbers are absent.
std::vector<v7writer::Node> oddNodes(int count) {
    std::vector<v7writer::Node> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(nodelist_test::node(2, 240, static_cast<uint16_t>(2 * i + 1)));
    return nodes;
}

// The text identifies the node that an offset leads to; "" stands for no offset or a record that
// can't be decoded. The offset must not lie behind the end of the data, since the length of the
// rest is worked out by subtraction.
std::string phoneAt(const v7writer::Nodelist& list, int32_t offset) {
    nodelist::TNodeInfoRec info;
    const auto* bytes = reinterpret_cast<const uint8_t*>(list.data.data());
    if (offset < 0 || !nodelist::decodeV7Record(
                          {bytes + offset, list.data.size() - static_cast<size_t>(offset)}, info))
        return "";
    return info.phone;
}

TEST(V7SearchIndex, FindsEveryNodeOfTreesOfOneTwoAndThreeLevels) {
    struct Case {
        size_t perBlock, keyLength;
        int nodes, levels;
    };
    // The node counts sit on the edges of the levels. Keys in index blocks are entries too, so at
    // three per block one level holds 3 nodes and two levels hold 3 + 4 * 3 = 15; the 4th and the
    // 16th node each need another level.
    const Case cases[] = {{3, 8, 1, 1},  {3, 8, 3, 1},  {3, 8, 4, 2}, {3, 8, 15, 2},  {3, 8, 16, 3},
                          {3, 8, 50, 3}, {4, 6, 30, 3}, {2, 6, 7, 2}, {24, 8, 600, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perBlock << " per block, " << c.keyLength
                                        << "-byte keys, " << c.nodes << " nodes");
        const auto list = v7writer::buildNodelist(oddNodes(c.nodes), {c.perBlock, c.keyLength});
        int deepest = 0;
        for (int i = 0; i < c.nodes; ++i) {
            const auto number = static_cast<uint16_t>(2 * i + 1);
            // A new counter for each search, since reads adds up over the life of the object.
            CountingBlocks blocks(list.index);
            const int32_t offset =
                nodelist::V7SearchIndex(blocks, key(2, 240, number), nodelist::V7CompareNodeKeys);
            EXPECT_EQ(phoneAt(list, offset), "2:240/" + std::to_string(number) + ".0");
            deepest = std::max(deepest, blocks.reads - 1);  // less the control block
        }
        // A key found in an index block ends its search early, so it is the longest search that
        // shows the depth.
        EXPECT_EQ(deepest, c.levels);
        // The even numbers from 0 to twice the count fall before the first key, into each gap and
        // behind the last: for nodes 1, 3 and 5 these are 0, 2, 4 and 6.
        for (int i = 0; i <= c.nodes; ++i)
            EXPECT_EQ(search(list.index, 2, 240, static_cast<uint16_t>(2 * i)), -1) << 2 * i;
        EXPECT_EQ(search(list.index, 1, 240, 1), -1);
        EXPECT_EQ(search(list.index, 2, 241, 1), -1);
    }
}

TEST(V7SearchIndex, TakesAKeyOfAnIndexBlockWithoutDescending) {
    auto list = v7writer::buildNodelist(oddNodes(10), {3, 8});
    IndexBytes index(list.index);
    const int32_t root = index.root();
    const uint16_t rootEntries = index.wordAt(root, 12);
    // Word 12 of a block is its number of entries. Without entries in the root the final
    // comparison would be 0 with 0 and show nothing.
    ASSERT_GT(rootEntries, 0);
    // Leaves that hold nothing: only the root's own keys can still be found.
    const int32_t blocks = static_cast<int32_t>(list.index.size() / nodelist::kV7BlockBytes);
    // Starts at 1 because block 0 is the control block, which must stay intact for the root to be
    // found.
    for (int32_t block = 1; block < blocks; ++block) {
        if (block != root) index.putWord(block, 12, 0);
    }
    int found = 0;
    for (uint16_t node = 1; node < 20; node += 2) {
        const int32_t offset = search(index.bytes(), 2, 240, node);
        if (offset == -1) continue;
        EXPECT_EQ(phoneAt(list, offset), "2:240/" + std::to_string(node) + ".0");
        ++found;
    }
    // Equal counts mean that each key in the root was found and that nothing came from the emptied
    // blocks.
    EXPECT_EQ(found, rootEntries);
}

TEST(V7SearchIndex, SixByteKeysMatchPointZeroOnly) {
    // Twelve nodes make a tree of several levels at 2 and 5 keys per block and a single block at
    // 20, so short keys are compared in leaves and in index blocks.
    for (const size_t perBlock : {2, 5, 20}) {
        const auto list = v7writer::buildNodelist(oddNodes(12), {perBlock, 6});
        for (uint16_t node = 1; node < 24; node += 2) {
            EXPECT_NE(search(list.index, 2, 240, node, 0), -1) << node;
            // A stored key of six bytes ends after the node, and the missing point counts as 0;
            // the search for point 1 must not settle for the node itself.
            EXPECT_EQ(search(list.index, 2, 240, node, 1), -1) << node;
        }
    }
}

TEST(V7SearchIndex, PointsHaveKeysOfTheirOwn) {
    const auto list =
        v7writer::buildNodelist({nodelist_test::node(2, 240, 5), nodelist_test::node(2, 240, 5, 1),
                                 nodelist_test::node(2, 240, 5, 3), nodelist_test::node(2, 240, 6)},
                                {2, 8});
    EXPECT_EQ(phoneAt(list, search(list.index, 2, 240, 5, 0)), "2:240/5.0");
    EXPECT_EQ(phoneAt(list, search(list.index, 2, 240, 5, 3)), "2:240/5.3");
    // Point 2 falls between the stored points 1 and 3, and neither neighbour may be returned for
    // it.
    EXPECT_EQ(search(list.index, 2, 240, 5, 2), -1);
}

TEST(V7SearchIndex, ADamagedIndexIsNotFound) {
    // Three levels: root -> index block -> leaf; the search for the lowest node
    // passes the lowest child on each level.
    const auto list = v7writer::buildNodelist(oddNodes(20), {2, 8});
    const IndexBytes intact(list.index);
    // The same search has to succeed on the intact index, or the -1 expected after each damage
    // would prove nothing.
    ASSERT_NE(search(intact.bytes(), 2, 240, 1), -1);
    const int32_t root = intact.root();
    const int32_t middle = intact.lowChild(root);
    const int32_t leaf = intact.lowChild(middle);
    // A low child of -1 marks a leaf, which confirms that root, middle and leaf are the three
    // levels the cases rely on.
    ASSERT_EQ(intact.lowChild(leaf), -1);

    struct Case {
        const char* what;
        std::function<void(IndexBytes&)> damage;
    };
    // Each case damages a block on the path of the search for node 1. The links that form a loop
    // check that the search ends at all. A key of 8 bytes placed at 508 would end at 516, past the
    // block. The entry count is read as signed, so 0xFFFE means -2.
    const Case cases[] = {
        {"child link to its own block", [&](IndexBytes& i) { i.putLong(root, 0, root); }},
        {"child link back up", [&](IndexBytes& i) { i.putLong(middle, 0, root); }},
        {"child link to the control block", [&](IndexBytes& i) { i.putLong(root, 0, 0); }},
        {"negative child link", [&](IndexBytes& i) { i.putLong(root, 0, -5); }},
        {"child behind the end of the file", [&](IndexBytes& i) { i.putLong(root, 0, 10000); }},
        {"negative root", [&](IndexBytes& i) { i.putLong(0, 2, -3); }},
        {"block size 0", [&](IndexBytes& i) { i.putWord(0, 0, 0); }},
        {"empty root", [&](IndexBytes& i) { i.putWord(root, 12, 0); }},
        {"negative data offset", [&](IndexBytes& i) { i.putLong(leaf, 16 + 4, -7); }},
        {"leaf key beyond the block", [&](IndexBytes& i) { i.putWord(leaf, 16, 508); }},
        {"index key beyond the block", [&](IndexBytes& i) { i.putWord(root, 16, 509); }},
        {"key longer than the key buffer",
         [&](IndexBytes& i) {
             // The key is moved to the start of the block so that its 161 bytes still lie inside;
             // the length alone is then what must be refused.
             i.putWord(leaf, 16, 0);
             i.putWord(leaf, 18, 161);
         }},
        {"leaf entry table beyond the block", [&](IndexBytes& i) { i.putWord(leaf, 12, 63); }},
        {"index entry table beyond the block", [&](IndexBytes& i) { i.putWord(root, 12, 42); }},
        {"negative entry count", [&](IndexBytes& i) { i.putWord(leaf, 12, 0xFFFE); }},
    };
    for (const Case& c : cases) {
        // Starts from the intact bytes again, so the damages don't add up.
        IndexBytes damaged(list.index);
        c.damage(damaged);
        EXPECT_EQ(search(damaged.bytes(), 2, 240, 1), -1) << c.what;
    }
}

TEST(V7SearchIndex, ABlockTheFileEndsInsideIsUnreadable) {
    const auto list = v7writer::buildNodelist(oddNodes(20), {2, 8});
    // The root is written last: cutting into it cuts every search's path.
    for (const size_t cut : {size_t{100}, list.index.size() - 1, list.index.size() - 511}) {
        // 100 bytes end inside the control block; the other two cuts lose the last byte of the
        // root, or nearly all of it.
        const std::string index = list.index.substr(0, cut);
        // A block that begins in the file but ends early throws, whereas a link to a block wholly
        // behind the end is merely not found, as the damage cases show.
        EXPECT_THROW(search(index, 2, 240, 1), nodelist::IndexBlockUnreadable) << cut;
    }
    EXPECT_EQ(search("", 2, 240, 1), -1);  // an empty file is an empty index
}

TEST(V7CompareNodeKeys, ComparesZoneNetNodePointAsSignedDifferences) {
    struct Case {
        std::array<uint8_t, 8> stored, search;
        size_t storedLength;
        int sign;
    };
    // The first field that differs decides: zone 3 outranks 2:900/900 whatever follows, and net
    // 241 outranks net 240 with node 9 and point 9. With six stored bytes the point 7 is cut off
    // and the keys are equal, while a search for point 1 is compared with 0 and gives a negative
    // result.
    const Case cases[] = {
        {key(2, 240, 5), key(2, 240, 5), 8, 0},       {key(2, 240, 5), key(2, 240, 6), 8, -1},
        {key(3, 1, 1), key(2, 900, 900), 8, 1},       {key(2, 241, 0), key(2, 240, 9, 9), 8, 1},
        {key(2, 240, 5, 7), key(2, 240, 5), 6, 0},    {key(2, 240, 5), key(2, 240, 5, 1), 6, -1},
        {key(2, 240, 5, 2), key(2, 240, 5, 1), 8, 1},
    };
    for (const Case& c : cases) {
        // The stored key is shortened to the length under test; the search key is passed with all
        // eight bytes.
        const int result = nodelist::V7CompareNodeKeys(
            std::span<const uint8_t>(c.stored).first(c.storedLength), c.search);
        // Reduces the result to -1, 0 or 1, as the size of the difference isn't part of what is
        // checked.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

}  // namespace
