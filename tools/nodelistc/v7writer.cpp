/*
 * Sorts nodes by address, appends their encoded records to the data and builds a B-tree in memory
 * that leads from each address to its record's offset. Blocks refer to one another by number,
 * which is their position in the index; block 0 is the control block that names the root. The tree
 * is built from the children up, so a block's number is known before its parent is made. Bad input
 * throws while the nodelist is being built, and writeNodelist only stores the finished bytes.
 */
#include "v7writer.h"

#include <algorithm>
#include <stdexcept>

#include "nodelist/v7index.h"
#include "nodelist/v7record.h"
#include "platform/ascii.h"
#include "platform/file.h"

namespace v7writer {

namespace {

constexpr size_t kHeaderBytes = 16;
// Key position and key length as words, then data offset and child block as longs; a leaf entry
// lacks the child.
constexpr size_t kIndexEntryBytes = 12;
constexpr size_t kLeafEntryBytes = 8;

// Low byte first. It overwrites in place, so the string must already reach at + 2.
void putWord(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void putLong(std::string& bytes, size_t at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    putWord(bytes, at, static_cast<uint16_t>(u & 0xFFFF));
    putWord(bytes, at + 2, static_cast<uint16_t>(u >> 16));
}

// The most entries a tree of that height holds.
size_t capacity(size_t perBlock, int height) {
    // A block of p entries has p + 1 children. With 24 per block, height 1 holds 24, height 2
    // holds 24 + 25 * 24 = 624 and height 3 holds 15624.
    size_t entries = perBlock;
    for (int h = 1; h < height; ++h)
        entries = perBlock + (perBlock + 1) * entries;
    return entries;
}

int heightFor(size_t perBlock, size_t entries) {
    int height = 1;
    // With perBlock 0 the capacity would stay 0 and this loop would not end; buildNodelist refuses
    // layouts below 2.
    while (capacity(perBlock, height) < entries)
        ++height;
    return height;
}

struct Keyed {
    std::string key;
    int32_t dataOffset;
};

// A leaf when children is empty, else an index block: keys below the first entry's
// lead to children[0], keys above entry i's to children[i + 1]. The keys are stored
// from the block's end down.
std::string makeBlock(const std::vector<Keyed>& entries, const std::vector<int32_t>& children) {
    const bool leaf = children.empty();
    std::string block(nodelist::kV7BlockBytes, '\0');
    // The long at 0 tells the two kinds apart: -1 marks a leaf, otherwise it is the child left of
    // the first entry. An index block needs one child more than it has entries.
    putLong(block, 0, leaf ? -1 : children[0]);
    putWord(block, 12, static_cast<uint16_t>(entries.size()));
    const size_t entryBytes = leaf ? kLeafEntryBytes : kIndexEntryBytes;
    // The end of the entry table: 32 for a leaf of two entries, whose 8-byte keys lie at 504 and
    // 496.
    putWord(block, 14, static_cast<uint16_t>(kHeaderBytes + entries.size() * entryBytes));
    size_t keyAt = block.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Keyed& entry = entries[i];
        keyAt -= entry.key.size();
        block.replace(keyAt, entry.key.size(), entry.key);
        const size_t at = kHeaderBytes + i * entryBytes;
        putWord(block, at, static_cast<uint16_t>(keyAt));
        putWord(block, at + 2, static_cast<uint16_t>(entry.key.size()));
        putLong(block, at + 4, entry.dataOffset);
        if (!leaf) putLong(block, at + 8, children[i + 1]);
    }
    return block;
}

std::string controlBlock(int32_t root, size_t lastBlock, int levels) {
    std::string control(nodelist::kV7BlockBytes, '\0');
    putWord(control, 0, static_cast<uint16_t>(nodelist::kV7BlockBytes));
    putLong(control, 2, root);
    putLong(control, 6, static_cast<int32_t>(lastBlock));
    putWord(control, 22, static_cast<uint16_t>(levels));
    return control;
}

class TreeBuilder {
  public:
    // Block 0 is reserved at once, so the first block placed gets number 1. The entries are held
    // by reference and must outlive the builder unchanged.
    TreeBuilder(const std::vector<Keyed>& entries, size_t perBlock)
        : entries_(entries), perBlock_(perBlock), blocks_(1) {}

    // The block number of the subtree over entries [from, to); each subtree takes the
    // least height its entries need.
    int32_t build(size_t from, size_t to) {
        const size_t n = to - from;
        if (n <= perBlock_) {
            std::vector<size_t> all(n);
            for (size_t i = 0; i < n; ++i)
                all[i] = from + i;
            return place(all, {});
        }
        // Each child but the last uses up to below entries plus one separator, hence n + 1 divided
        // by below + 1, rounded up. With 2 per block and 5 entries, below is 2 and there are 2
        // children.
        const size_t below = capacity(perBlock_, heightFor(perBlock_, n) - 1);
        const size_t children = (n + 1 + below) / (below + 1);
        std::vector<int32_t> childBlocks;
        std::vector<size_t> separators;
        size_t at = from;
        for (size_t c = 0; c < children; ++c) {
            // Sets aside the separators still to come, then splits the rest evenly. For those 5
            // entries the first child takes (5 - 0 - 1) / 2 = 2, entry 2 becomes the separator and
            // the last child takes entries 3 and 4.
            const size_t share = (to - at - (children - 1 - c)) / (children - c);
            childBlocks.push_back(build(at, at + share));
            at += share;
            if (c + 1 < children) separators.push_back(at++);
        }
        return place(separators, childBlocks);
    }

    std::vector<std::string>& blocks() { return blocks_; }

  private:
    int32_t place(const std::vector<size_t>& picked, const std::vector<int32_t>& children) {
        std::vector<Keyed> entries;
        for (const size_t i : picked)
            entries.push_back(entries_[i]);
        blocks_.push_back(makeBlock(entries, children));
        return static_cast<int32_t>(blocks_.size() - 1);
    }

    const std::vector<Keyed>& entries_;
    size_t perBlock_;
    std::vector<std::string> blocks_;  // block 0, the control block, comes last
};

std::string keyOf(const std::array<uint16_t, 4>& address, size_t keyLength) {
    std::string key(nodelist::kV7NodeKeyLength, '\0');
    for (size_t i = 0; i < address.size(); ++i)
        putWord(key, 2 * i, address[i]);
    // Length 6 cuts off the point word, the last of the four.
    key.resize(keyLength);
    return key;
}

// zone:net/node.point
std::string addressText(const std::array<uint16_t, 4>& a) {
    return std::to_string(a[0]) + ":" + std::to_string(a[1]) + "/" + std::to_string(a[2]) + "." +
           std::to_string(a[3]);
}

}  // namespace

size_t maxEntriesPerBlock(size_t keyLength) {
    // Reckons with the larger index entry, so the limit holds for leaves too: 496 / 20 = 24
    // entries with 8-byte keys, 496 / 18 = 27 with 6-byte keys.
    return (nodelist::kV7BlockBytes - kHeaderBytes) / (kIndexEntryBytes + keyLength);
}

std::string packText(std::string_view text) {
    std::vector<unsigned> digits;
    for (const char raw : text) {
        const char c = platform::upperAscii(raw);
        const size_t at = nodelist::kV7PackAlphabet.find(c);
        digits.push_back(at == std::string_view::npos ? 0 : static_cast<unsigned>(at));
    }
    while (digits.size() % 3 != 0)
        digits.push_back(0);
    std::string packed(digits.size() / 3 * 2, '\0');
    // Three digits in base 40 share a word: 1, 2, 3 give 1600 + 80 + 3 = 1683. Four characters are
    // padded to six and take 4 bytes.
    for (size_t i = 0; i < digits.size(); i += 3)
        putWord(packed, i / 3 * 2,
                static_cast<uint16_t>(digits[i] * 1600 + digits[i + 1] * 40 + digits[i + 2]));
    return packed;
}

std::string encodeRecord(const nodelist::TNodeInfoRec& r) {
    // The three texts are packed as one run, so padding occurs once; their separate lengths below
    // tell where each ends. Lengths of 10, 11 and 6 make 27 characters, or 18 bytes.
    const std::string packed = packText(r.systemName + r.sysopName + r.city);
    if (r.phone.size() + r.password.size() + packed.size() > nodelist::kV7RecordVariableBytes ||
        std::max({r.systemName.size(), r.sysopName.size(), r.city.size()}) > 255)
        throw std::invalid_argument("record texts too long");
    std::string bytes(nodelist::kV7RecordFixedBytes, '\0');
    size_t at = 0;
    for (const uint16_t value : {static_cast<uint16_t>(r.zone), static_cast<uint16_t>(r.net),
                                 static_cast<uint16_t>(r.node), static_cast<uint16_t>(r.point),
                                 r.callCost, r.msgFee, r.nodeFlags}) {
        putWord(bytes, at, value);
        at += 2;
    }
    const size_t lengths[] = {r.phone.size(),     r.password.size(), r.systemName.size(),
                              r.sysopName.size(), r.city.size(),     packed.size()};
    bytes[14] = static_cast<char>(r.modemType);
    for (size_t i = 0; i < std::size(lengths); ++i)
        bytes[15 + i] = static_cast<char>(lengths[i]);
    bytes[21] = static_cast<char>(r.baudCode);
    return bytes + r.phone + r.password + packed;
}

Nodelist buildNodelist(std::vector<Node> nodes, const Layout& layout) {
    if ((layout.keyLength != 6 && layout.keyLength != 8) || layout.entriesPerBlock < 2 ||
        layout.entriesPerBlock > maxEntriesPerBlock(layout.keyLength))
        throw std::invalid_argument("layout out of range");
    // The order must come from the numbers, not the key bytes: with the low byte first, 256 would
    // sort before 1 as bytes.
    std::sort(nodes.begin(), nodes.end(),
              [](const Node& a, const Node& b) { return a.address < b.address; });
    Nodelist result;
    std::vector<Keyed> entries;
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::string key = keyOf(nodes[i].address, layout.keyLength);
        // Sorting has put equal keys side by side, so the last entry is enough to compare with.
        // With 6-byte keys, a node and its point count as the same address.
        if (!entries.empty() && entries.back().key == key)
            throw std::invalid_argument("address " + addressText(nodes[i].address) +
                                        " given twice");
        entries.push_back({std::move(key), static_cast<int32_t>(result.data.size())});
        result.data += encodeRecord(nodes[i].record);
    }

    if (!entries.empty()) {
        TreeBuilder builder(entries, layout.entriesPerBlock);
        const int32_t root = builder.build(0, entries.size());
        result.levels = heightFor(layout.entriesPerBlock, entries.size());
        auto& blocks = builder.blocks();
        // Filled in last, since the root and the last block's number are known only after the
        // build.
        blocks[0] = controlBlock(root, blocks.size() - 1, result.levels);
        for (const std::string& block : blocks)
            result.index += block;
    } else {
        result.index = std::string(nodelist::kV7BlockBytes, '\0');  // block size 0: the empty index
    }
    return result;
}

std::string chainedIndex(size_t depth, const std::array<uint16_t, 4>& address) {
    std::string index = controlBlock(1, depth, static_cast<int>(depth));
    // Zone 0 sorts below every address of a real zone.
    const Keyed lower{keyOf({0, address[1], address[2], address[3]}, 8), 0};
    // Depth 3 gives index blocks 1 and 2 and leaf 3. Both children name the next block, so a
    // search goes on whichever side it takes.
    for (size_t number = 1; number < depth; ++number) {
        const auto next = static_cast<int32_t>(number + 1);
        index += makeBlock({lower}, {next, next});
    }
    return index + makeBlock({{keyOf(address, 8), 0}}, {});
}

bool writeNodelist(const std::string& base, const Nodelist& nodelist) {
    for (const auto& [extension, bytes] :
         {std::pair{".NDX", &nodelist.index}, std::pair{".DAT", &nodelist.data}}) {
        platform::File file;
        // Stops at the first failure; if the data file fails, the index file has already been
        // written.
        if (!file.open(base + extension, platform::OpenMode::Write) || !file.write(*bytes))
            return false;
    }
    return true;
}

}  // namespace v7writer
