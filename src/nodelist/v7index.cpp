/*
 * Searches a B-tree stored in blocks. V7SearchIndex takes the block spacing and the root's number
 * from the control block at offset 0, then follows child links down until a key matches or a leaf
 * has been searched. Blocks arrive through a V7BlockSource, so files and memory share one search.
 * Node reads the raw bytes of a block; its count has to be checked before its entries are asked
 * for.
 */
#include "nodelist/v7index.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace nodelist {

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kIndexEntryBytes = 12;
constexpr size_t kLeafEntryBytes = 8;
constexpr int32_t kLeafMark = -1;

uint16_t word(const V7Block& block, size_t at) {
    return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
}

// Low byte first. The top byte is widened to unsigned before the shift, because 0x80 or more moved
// up 24 bits does not fit a signed int. FF FF FF FF gives -1, the leaf mark.
int32_t longWord(const V7Block& block, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(block[at]) | block[at + 1] << 8 |
                                block[at + 2] << 16 | static_cast<uint32_t>(block[at + 3]) << 24);
}

// The block starts out zeroed, so a caller may read a field from it before looking at pastEnd, as
// V7SearchIndex does with the block size.
V7Block readBlock(V7BlockSource& index, int64_t offset, bool& pastEnd) {
    V7Block block{};
    const V7BlockRead result = index.read(offset, block);
    if (result == V7BlockRead::Short) throw IndexBlockUnreadable("index block cannot be read");
    pastEnd = result == V7BlockRead::PastEnd;
    return block;
}

// One entry of an index or leaf block, checked against the block's bounds.
struct Entry {
    std::span<const uint8_t> key;
    int32_t dataOffset;
    int32_t child;  // index blocks only
};

class Node {
  public:
    // Only a reference is kept, and the key spans of entries point into the same bytes: the block
    // must outlive both.
    explicit Node(const V7Block& block) : block_(block) {}

    // The first four bytes serve two purposes: -1 marks a leaf, any other value is the child for
    // keys below the first entry.
    bool isLeaf() const { return longWord(block_, 0) == kLeafMark; }
    int32_t lowChild() const { return longWord(block_, 0); }
    // The number of entries, none when the table does not fit into the block.
    std::optional<size_t> count() const {
        const auto n = static_cast<int16_t>(word(block_, 12));
        const size_t size = isLeaf() ? kLeafEntryBytes : kIndexEntryBytes;
        // With 16 header bytes, a block of 512 has room for 62 leaf entries of 8 bytes or 41 index
        // entries of 12.
        if (n < 0 || kHeaderBytes + static_cast<size_t>(n) * size > block_.size()) return {};
        return static_cast<size_t>(n);
    }
    // Entry i < count(); none when its key lies outside the block or is too long.
    std::optional<Entry> entry(size_t i) const {
        const size_t at = kHeaderBytes + i * (isLeaf() ? kLeafEntryBytes : kIndexEntryBytes);
        const size_t keyAt = word(block_, at);
        const size_t keyLength = word(block_, at + 2);
        if (keyLength > kV7MaxKeyLength || keyAt + keyLength > block_.size()) return {};
        // The entry itself holds only the key's offset and length; the key bytes lie elsewhere in
        // the block.
        return Entry{{block_.data() + keyAt, keyLength},
                     longWord(block_, at + 4),
                     isLeaf() ? kLeafMark : longWord(block_, at + 8)};
    }

  private:
    const V7Block& block_;
};

constexpr int32_t kNotFound = -1;

// Folds negative offsets into -1, the one value V7FindNode tests for.
int32_t found(int32_t dataOffset) {
    return dataOffset < 0 ? kNotFound : dataOffset;
}

// The data offset of the first leaf entry equal to the key.
int32_t searchLeaf(const Node& leaf, size_t count, std::span<const uint8_t> key,
                   V7KeyComparison comparison) {
    // Tests for equality only, so the order within a leaf does not matter. A bad entry ends the
    // search even if a later one would match.
    for (size_t i = 0; i < count; ++i) {
        const auto entry = leaf.entry(i);
        if (!entry) return kNotFound;
        if (comparison(entry->key, key) == 0) return found(entry->dataOffset);
    }
    return kNotFound;
}

}  // namespace

V7BlockRead V7FileBlocks::read(int64_t offset, V7Block& block) {
    if (!file_.seek(offset)) return V7BlockRead::PastEnd;
    // The file's read goes on to the end of the file: a short count is the end.
    const int64_t n = file_.read(block.data(), kV7BlockBytes);
    // Any other count except 0, a negative one included, becomes Short and makes readBlock throw.
    if (n == kV7BlockBytes) return V7BlockRead::Full;
    return n == 0 ? V7BlockRead::PastEnd : V7BlockRead::Short;
}

V7BlockRead V7ByteBlocks::read(int64_t offset, V7Block& block) {
    if (offset < 0 || offset >= static_cast<int64_t>(bytes_.size())) return V7BlockRead::PastEnd;
    const size_t at = static_cast<size_t>(offset);
    // Subtracting cannot wrap here, since the check above keeps at below the size.
    if (bytes_.size() - at < block.size()) return V7BlockRead::Short;
    std::memcpy(block.data(), bytes_.data() + at, block.size());
    return V7BlockRead::Full;
}

int16_t V7CompareNodeKeys(std::span<const uint8_t> stored, std::span<const uint8_t> search) {
    for (size_t at = 0; at < kV7NodeKeyLength; at += 2) {
        const auto wordOf = [at](std::span<const uint8_t> key) -> uint16_t {
            return at + 2 <= key.size() ? static_cast<uint16_t>(key[at] | key[at + 1] << 8) : 0;
        };
        // The difference wraps to 16 bits: stored 40000 against 1 gives 39999, read as -25537, so
        // the stored key counts as lower. The descent relies on the index being sorted this way.
        const auto difference = static_cast<int16_t>(wordOf(stored) - wordOf(search));
        if (difference != 0) return difference;
    }
    return 0;
}

int32_t V7SearchIndex(V7BlockSource& index, std::span<const uint8_t> key,
                      V7KeyComparison comparison) {
    bool pastEnd = false;
    const V7Block control = readBlock(index, 0, pastEnd);
    // This size only spaces the blocks: with 1024, block 3 starts at byte 3072, yet 512 bytes are
    // read there.
    const int64_t blockSize = word(control, 0);
    if (pastEnd || blockSize == 0) return kNotFound;

    // Each block at most once on the way down: a link back up is damage, not a path.
    std::vector<int32_t> visited;
    int32_t number = longWord(control, 2);
    for (;;) {
        // Block 0 is the control block and no tree node. Every pass adds a new number to visited,
        // so the loop must end.
        if (number <= 0 || std::find(visited.begin(), visited.end(), number) != visited.end())
            return kNotFound;
        visited.push_back(number);
        const V7Block block = readBlock(index, blockSize * number, pastEnd);
        if (pastEnd) return kNotFound;
        const Node node(block);
        const auto count = node.count();
        if (!count || *count == 0) return kNotFound;
        if (node.isLeaf()) return searchLeaf(node, *count, key, comparison);

        // Each entry's child holds the keys above it, up to the next entry. Among keys 10, 20 and
        // 30, a search for 25 passes 10 and 20, stops at 30 and goes down the child of 20. A key
        // above them all takes the last child.
        int32_t next = node.lowChild();
        for (size_t i = 0; i < *count; ++i) {
            const auto entry = node.entry(i);
            if (!entry) return kNotFound;
            const int16_t c = comparison(entry->key, key);
            // Index blocks carry data offsets too, so a match here needs no leaf.
            if (c == 0) return found(entry->dataOffset);
            if (c > 0) break;
            next = entry->child;
        }
        number = next;
    }
}

}  // namespace nodelist
