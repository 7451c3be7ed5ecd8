#include "nodelist/v7index.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

std::string blockName(int32_t number) {
    return "block " + std::to_string(number);
}

V7SearchResult damaged(std::string what) {
    return {-1, std::move(what)};
}

// Why a block that was not read in full could not be used.
std::string readDamage(V7BlockRead result, int32_t number) {
    switch (result) {
        case V7BlockRead::PastEnd:
            return blockName(number) + " lies beyond the end of the file";
        case V7BlockRead::Short:
            return blockName(number) + " is cut short by the end of the file";
        case V7BlockRead::Failed:
        case V7BlockRead::Full:
            break;
    }
    return blockName(number) + " cannot be read: " + std::strerror(errno);
}

// One entry of an index or leaf block as stored, not yet checked.
struct Entry {
    size_t keyAt;
    size_t keyLength;
    int32_t dataOffset;
    int32_t child;  // index blocks only
};

class Node {
  public:
    Node(const V7Block& block, int32_t number) : block_(block), number_(number) {}

    bool isLeaf() const { return longWord(block_, 0) == kLeafMark; }
    int32_t lowChild() const { return longWord(block_, 0); }
    int16_t count() const { return static_cast<int16_t>(word(block_, 12)); }
    // What is wrong with the table of entries, "" when it fits into the block.
    std::string tableDamage() const {
        const int16_t n = count();
        if (n < 0) return blockName(number_) + " has " + std::to_string(n) + " entries";
        if (kHeaderBytes + static_cast<size_t>(n) * entryBytes() > block_.size())
            return "the " + std::to_string(n) + " entries of " + blockName(number_) +
                   " do not fit into it";
        return {};
    }
    // Entry i < count() of a table that fits.
    Entry entry(size_t i) const {
        const size_t at = kHeaderBytes + i * entryBytes();
        return {word(block_, at), word(block_, at + 2), longWord(block_, at + 4),
                isLeaf() ? kLeafMark : longWord(block_, at + 8)};
    }
    // What is wrong with the key of entry i, "" when it lies within the block.
    std::string keyDamage(const Entry& e, size_t i) const {
        if (e.keyLength > kV7MaxKeyLength)
            return entryName(i) + " has a key longer than " + std::to_string(kV7MaxKeyLength) +
                   " bytes";
        if (e.keyAt + e.keyLength > block_.size()) return entryName(i) + " has its key beyond it";
        return {};
    }
    std::span<const uint8_t> key(const Entry& e) const {
        return {block_.data() + e.keyAt, e.keyLength};
    }
    // The entry's data offset as the result of the search.
    V7SearchResult found(const Entry& e, size_t i) const {
        if (e.dataOffset < 0)
            return damaged(entryName(i) + " points before the start of the data file");
        return {e.dataOffset, {}};
    }

  private:
    size_t entryBytes() const { return isLeaf() ? kLeafEntryBytes : kIndexEntryBytes; }
    std::string entryName(size_t i) const {
        return "entry " + std::to_string(i + 1) + " of " + blockName(number_);
    }

    const V7Block& block_;
    int32_t number_;
};

}  // namespace

V7BlockRead V7FileBlocks::read(int64_t offset, V7Block& block) {
    if (!file_.seek(offset)) return V7BlockRead::PastEnd;
    // The file's read goes on to the end of the file: a short count is the end.
    const int64_t n = file_.read(block.data(), kV7BlockBytes);
    if (n < 0) {
        errno = file_.ioResult();
        return V7BlockRead::Failed;
    }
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

V7SearchResult V7SearchIndex(V7BlockSource& index, std::span<const uint8_t> key,
                             V7KeyComparison comparison) {
    V7Block control{};
    const V7BlockRead head = index.read(0, control);
    if (head == V7BlockRead::PastEnd) return {};  // an empty file is an empty index
    if (head != V7BlockRead::Full) return damaged(readDamage(head, 0));
    const int64_t blockSize = word(control, 0);
    if (blockSize == 0) return {};  // the empty index, without a tree

    // The blocks from the control block down, each at most once: a link back up is
    // damage, not a path. Bounded by the depth, the check costs next to nothing.
    std::array<int32_t, kV7MaxDepth + 1> path{};
    size_t depth = 0;
    int32_t number = longWord(control, 2);
    for (;;) {
        const auto walked = path.begin() + static_cast<std::ptrdiff_t>(depth) + 1;
        if (number < 0)
            return damaged(blockName(path[depth]) + " links to " + blockName(number) +
                           ", before the start of the file");
        if (std::find(path.begin(), walked, number) != walked)
            return damaged(blockName(path[depth]) + " links back to " + blockName(number));
        if (depth == static_cast<size_t>(kV7MaxDepth))
            return damaged("the tree is deeper than " + std::to_string(kV7MaxDepth) + " levels");
        path[++depth] = number;

        V7Block block{};
        const V7BlockRead read = index.read(blockSize * number, block);
        if (read != V7BlockRead::Full) return damaged(readDamage(read, number));
        const Node node(block, number);
        if (std::string damage = node.tableDamage(); !damage.empty()) return damaged(damage);
        const auto count = static_cast<size_t>(node.count());

        // A leaf is searched through; an index block up to the first key above ours.
        int32_t next = node.lowChild();
        for (size_t i = 0; i < count; ++i) {
            const Entry entry = node.entry(i);
            if (std::string damage = node.keyDamage(entry, i); !damage.empty())
                return damaged(damage);
            const int16_t c = comparison(node.key(entry), key);
            if (c == 0) return node.found(entry, i);
            if (c > 0 && !node.isLeaf()) break;
            next = entry.child;
        }
        if (node.isLeaf() || count == 0) return {};
        number = next;
    }
}

}  // namespace nodelist
