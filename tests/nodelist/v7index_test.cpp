// The index search over trees the writer builds, and over damaged indexes.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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
        // Counts before delegating, so a read that fails or is cut short counts too.
        ++reads;
        return bytes_.read(offset, block);
    }
    int reads = 0;

  private:
    nodelist::V7ByteBlocks bytes_;
};

// Hands back the offset together with the damage text and checks neither, so the damage tests can
// look at both.
nodelist::V7SearchResult searchFor(const std::string& index, uint16_t zone, uint16_t net,
                                   uint16_t node, uint16_t point = 0) {
    nodelist::V7ByteBlocks blocks(index);
    return nodelist::V7SearchIndex(blocks, key(zone, net, node, point),
                                   nodelist::V7CompareNodeKeys);
}

// The data offset found; -1 for a key not there, also in an intact index.
int32_t search(const std::string& index, uint16_t zone, uint16_t net, uint16_t node,
               uint16_t point = 0) {
    // A -1 alone would not tell an absent key from a damaged index, so the damage text must be
    // empty as well. The expectation is not fatal: the offset is still returned.
    const nodelist::V7SearchResult result = searchFor(index, zone, net, node, point);
    EXPECT_EQ(result.damage, "");
    return result.offset;
}

// Nodes 2:240/1, 3, 5 ...: the even numbers are absent.
std::vector<v7writer::Node> oddNodes(int count) {
    // A count of 4 gives 1, 3, 5 and 7. The gaps let a test search below, between and above the
    // stored keys.
    std::vector<v7writer::Node> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(nodelist_test::node(2, 240, static_cast<uint16_t>(2 * i + 1)));
    return nodes;
}

// Returns the phone text of the record at a byte offset of the data, which tells the tests whose
// record it is. The sign is tested first, so a -1 from a search does not reach the pointer
// arithmetic; it yields an empty string, as does a record that does not decode.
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
    // Index blocks hold keys of their own, so n keys per block give room for n + (n + 1) * n nodes
    // on two levels. For n = 3 that is 3 + 4 * 3 = 15: 3 nodes fit one block, 4 need a second
    // level, 15 fill it and 16 need a third. Likewise 600 nodes at 24 per block stay under 624.
    const Case cases[] = {{3, 8, 1, 1},  {3, 8, 3, 1},  {3, 8, 4, 2}, {3, 8, 15, 2},  {3, 8, 16, 3},
                          {3, 8, 50, 3}, {4, 6, 30, 3}, {2, 6, 7, 2}, {24, 8, 600, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perBlock << " per block, " << c.keyLength
                                        << "-byte keys, " << c.nodes << " nodes");
        const auto list = v7writer::buildNodelist(oddNodes(c.nodes), {c.perBlock, c.keyLength});
        int deepest = 0;
        for (int i = 0; i < c.nodes; ++i) {
            const auto number = static_cast<uint16_t>(2 * i + 1);
            CountingBlocks blocks(list.index);
            const int32_t offset =
                nodelist::V7SearchIndex(blocks, key(2, 240, number), nodelist::V7CompareNodeKeys)
                    .offset;
            EXPECT_EQ(phoneAt(list, offset), "2:240/" + std::to_string(number) + ".0");
            // Keys in upper blocks are found after fewer reads, so only the maximum over all the
            // nodes shows the height of the tree.
            deepest = std::max(deepest, blocks.reads - 1);  // less the control block
        }
        EXPECT_EQ(deepest, c.levels);
        // Runs one step past the last node: 3 nodes hold 1, 3 and 5, and the search tries 0, 2, 4
        // and 6, one below, two between and one above.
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
    ASSERT_GT(rootEntries, 0);
    // Leaves that hold nothing: only the root's own keys can still be found.
    const int32_t blocks = static_cast<int32_t>(list.index.size() / nodelist::kV7BlockBytes);
    // Starts at 1 because block 0 is the control block, which the search needs to find the root.
    // The word at byte 12 is a block's entry count.
    for (int32_t block = 1; block < blocks; ++block) {
        if (block != root) index.putWord(block, 12, 0);
    }
    int found = 0;
    for (uint16_t node = 1; node < 20; node += 2) {
        const int32_t offset = search(index.bytes(), 2, 240, node);
        // Keys from the emptied leaves are now absent; search() also expects that an empty leaf is
        // not reported as damage.
        if (offset == -1) continue;
        EXPECT_EQ(phoneAt(list, offset), "2:240/" + std::to_string(node) + ".0");
        ++found;
    }
    EXPECT_EQ(found, rootEntries);
}

TEST(V7SearchIndex, SixByteKeysMatchPointZeroOnly) {
    // 12 nodes make three levels at 2 per block, two at 5 and one at 20, so short keys are met in
    // leaves and in index blocks.
    for (const size_t perBlock : {2, 5, 20}) {
        const auto list = v7writer::buildNodelist(oddNodes(12), {perBlock, 6});
        for (uint16_t node = 1; node < 24; node += 2) {
            EXPECT_NE(search(list.index, 2, 240, node, 0), -1) << node;
            // Six bytes hold zone, net and node; the missing point counts as 0, so a search for
            // point 1 must not accept the node's key.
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
    // Point 2 falls between the stored points 1 and 3; neither they nor the node's own key may
    // stand in for it.
    EXPECT_EQ(search(list.index, 2, 240, 5, 2), -1);
}

TEST(V7SearchIndex, ADamagedIndexIsNotFoundAndSaysWhatIsWrong) {
    // Three levels: root -> index block -> leaf; the search for the lowest node
    // passes the lowest child on each level.
    const auto list = v7writer::buildNodelist(oddNodes(20), {2, 8});
    const IndexBytes intact(list.index);
    ASSERT_NE(search(intact.bytes(), 2, 240, 1), -1);
    const int32_t root = intact.root();
    const int32_t middle = intact.lowChild(root);
    const int32_t leaf = intact.lowChild(middle);
    // A low child of -1 marks a leaf. This confirms that 20 nodes at 2 per block give three
    // levels, since two levels hold at most 2 + 3 * 2 = 8.
    ASSERT_EQ(intact.lowChild(leaf), -1);
    const std::string r = "block " + std::to_string(root);
    const std::string m = "block " + std::to_string(middle);
    const std::string l = "block " + std::to_string(leaf);

    struct Case {
        const char* what;
        std::function<void(IndexBytes&)> damage;
        std::string named;
    };
    // Positions used here: the root's number is the long at byte 2 of block 0; in a tree block the
    // low child is at byte 0, the entry count at byte 12 and the first entry at byte 16. A leaf
    // entry holds key position, key length and data offset at its bytes 0, 2 and 4. Counts and
    // links are read as signed, so 0xFFFE becomes -2.
    const Case cases[] = {
        {"child link to its own block", [&](IndexBytes& i) { i.putLong(root, 0, root); },
         r + " links back to " + r},
        {"child link back up", [&](IndexBytes& i) { i.putLong(middle, 0, root); },
         m + " links back to " + r},
        {"child link to the control block", [&](IndexBytes& i) { i.putLong(root, 0, 0); },
         r + " links back to block 0"},
        {"negative child link", [&](IndexBytes& i) { i.putLong(root, 0, -5); },
         r + " links to block -5, before the start of the file"},
        {"child behind the end of the file", [&](IndexBytes& i) { i.putLong(root, 0, 10000); },
         "block 10000 lies beyond the end of the file"},
        {"negative root", [&](IndexBytes& i) { i.putLong(0, 2, -3); },
         "block 0 links to block -3, before the start of the file"},
        {"negative data offset", [&](IndexBytes& i) { i.putLong(leaf, 16 + 4, -7); },
         "entry 1 of " + l + " points before the start of the data file"},
        {"leaf key beyond the block", [&](IndexBytes& i) { i.putWord(leaf, 16, 508); },
         "entry 1 of " + l + " has its key beyond it"},
        {"index key beyond the block", [&](IndexBytes& i) { i.putWord(root, 16, 509); },
         "entry 1 of " + r + " has its key beyond it"},
        {"key longer than the key buffer",
         [&](IndexBytes& i) {
             // Puts the key at the start of the block so that its 161 bytes fit inside, leaving
             // the length limit of 160 as the only rule broken.
             i.putWord(leaf, 16, 0);
             i.putWord(leaf, 18, 161);
         },
         "entry 1 of " + l + " has a key longer than 160 bytes"},
        {"leaf entry table beyond the block", [&](IndexBytes& i) { i.putWord(leaf, 12, 63); },
         "the 63 entries of " + l + " do not fit into it"},
        {"index entry table beyond the block", [&](IndexBytes& i) { i.putWord(root, 12, 42); },
         "the 42 entries of " + r + " do not fit into it"},
        {"negative entry count", [&](IndexBytes& i) { i.putWord(leaf, 12, 0xFFFE); },
         l + " has -2 entries"},
    };
    for (const Case& c : cases) {
        // Each case starts from the intact bytes, so damage does not add up from one case to the
        // next.
        IndexBytes damaged(list.index);
        c.damage(damaged);
        const nodelist::V7SearchResult result = searchFor(damaged.bytes(), 2, 240, 1);
        EXPECT_EQ(result.offset, -1) << c.what;
        EXPECT_EQ(result.damage, c.named) << c.what;
    }
}

TEST(V7SearchIndex, AnIndexWithoutATreeIsEmptyNotDamaged) {
    const auto list = v7writer::buildNodelist(oddNodes(20), {2, 8});
    struct Case {
        const char* what;
        std::function<void(IndexBytes&)> damage;
    };
    const Case cases[] = {
        {"block size 0", [](IndexBytes& i) { i.putWord(0, 0, 0); }},
        {"empty root", [](IndexBytes& i) { i.putWord(i.root(), 12, 0); }},
    };
    for (const Case& c : cases) {
        IndexBytes emptied(list.index);
        c.damage(emptied);
        // search() also requires an empty damage text, which is what separates these cases from a
        // damaged index.
        EXPECT_EQ(search(emptied.bytes(), 2, 240, 1), -1) << c.what;
    }
    EXPECT_EQ(search("", 2, 240, 1), -1);  // an empty file
    EXPECT_EQ(search(v7writer::buildNodelist({}).index, 2, 240, 1), -1);
}

TEST(V7SearchIndex, ABlockTheFileEndsInsideIsCutShort) {
    const auto list = v7writer::buildNodelist(oddNodes(20), {2, 8});
    const int32_t root = IndexBytes(list.index).root();
    struct Case {
        size_t cut;
        int32_t block;
    };
    // The root is written last: cutting into it cuts every search's path.
    const Case cases[] = {{100, 0}, {list.index.size() - 1, root}, {list.index.size() - 511, root}};
    for (const Case& c : cases) {
        // The last block is left incomplete whether 1 or 511 bytes are missing, while a file of
        // 100 bytes already ends inside the control block.
        const nodelist::V7SearchResult result = searchFor(list.index.substr(0, c.cut), 2, 240, 1);
        EXPECT_EQ(result.offset, -1) << c.cut;
        EXPECT_EQ(result.damage,
                  "block " + std::to_string(c.block) + " is cut short by the end of the file")
            << c.cut;
    }
}

// Fails every read of one block, as a disk error would.
class FailingBlocks final : public nodelist::V7BlockSource {
  public:
    FailingBlocks(const std::string& bytes, int64_t failing) : bytes_(bytes), failing_(failing) {}
    V7BlockRead read(int64_t offset, V7Block& block) override {
        if (offset != failing_) return bytes_.read(offset, block);
        // The expected message ends in the text for EIO, so errno must be set when the search sees
        // Failed.
        errno = EIO;
        return V7BlockRead::Failed;
    }

  private:
    nodelist::V7ByteBlocks bytes_;
    int64_t failing_;
};

TEST(V7SearchIndex, ABlockThatCannotBeReadSaysWhy) {
    const auto list = v7writer::buildNodelist(oddNodes(20), {2, 8});
    const int32_t root = IndexBytes(list.index).root();
    for (const int32_t block : {0, root}) {
        FailingBlocks blocks(list.index, block * nodelist::kV7BlockBytes);
        const nodelist::V7SearchResult result =
            nodelist::V7SearchIndex(blocks, key(2, 240, 1), nodelist::V7CompareNodeKeys);
        EXPECT_EQ(result.offset, -1);
        EXPECT_EQ(result.damage,
                  "block " + std::to_string(block) + " cannot be read: " + std::strerror(EIO));
    }
}

TEST(V7SearchIndex, AWalkDeeperThanTheLimitIsDamage) {
    // A chain of blocks as deep as a tree may be is still searched; one more is not.
    const std::array<uint16_t, 4> address = {2, 240, 5, 0};
    const std::string deepest = v7writer::chainedIndex(nodelist::kV7MaxDepth, address);
    EXPECT_EQ(search(deepest, 2, 240, 5), 0);
    const std::string tooDeep = v7writer::chainedIndex(nodelist::kV7MaxDepth + 1, address);
    CountingBlocks blocks(tooDeep);
    const nodelist::V7SearchResult result =
        nodelist::V7SearchIndex(blocks, key(2, 240, 5), nodelist::V7CompareNodeKeys);
    EXPECT_EQ(result.offset, -1);
    EXPECT_EQ(result.damage, "the tree is deeper than 32 levels");
    // The limit is applied before the next block is fetched: of the 33 chained blocks the search
    // reads 32.
    EXPECT_EQ(blocks.reads, 1 + nodelist::kV7MaxDepth);  // the control block and the walk
}

TEST(V7CompareNodeKeys, ComparesZoneNetNodePointAsSignedDifferences) {
    struct Case {
        std::array<uint8_t, 8> stored, search;
        size_t storedLength;
        int sign;
    };
    // The first part that differs decides: 3:1/1 sorts after 2:900/900. A stored length of 6 drops
    // the point, which then counts as 0, so 2:240/5.7 cut to 6 bytes equals 2:240/5 and 2:240/5
    // sorts before 2:240/5.1.
    const Case cases[] = {
        {key(2, 240, 5), key(2, 240, 5), 8, 0},       {key(2, 240, 5), key(2, 240, 6), 8, -1},
        {key(3, 1, 1), key(2, 900, 900), 8, 1},       {key(2, 241, 0), key(2, 240, 9, 9), 8, 1},
        {key(2, 240, 5, 7), key(2, 240, 5), 6, 0},    {key(2, 240, 5), key(2, 240, 5, 1), 6, -1},
        {key(2, 240, 5, 2), key(2, 240, 5, 1), 8, 1},
    };
    for (const Case& c : cases) {
        const int result = nodelist::V7CompareNodeKeys(
            std::span<const uint8_t>(c.stored).first(c.storedLength), c.search);
        // Only the sign matters to the callers here, so a result of any size is reduced to -1, 0
        // or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

}  // namespace
