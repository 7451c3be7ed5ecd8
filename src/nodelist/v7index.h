#pragma once
// The search in a Version 7 nodelist index (".NDX"): a B-tree of 512-byte blocks
// whose keys are node addresses and whose values are offsets into the data file.
//
// A damaged index makes the search fail, in bounded work, and says what is wrong:
// a child link that loops (to its own block, to an ancestor, to the control block),
// a negative block number or data offset, a block behind the end of the file or cut
// short by it, a block that cannot be read, an entry table or key reaching beyond
// its block, a key longer than kV7MaxKeyLength, a walk deeper than kV7MaxDepth.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fileio/untypedfile.h"

namespace nodelist {

constexpr int64_t kV7BlockBytes = 512;
constexpr size_t kV7MaxKeyLength = 160;
constexpr size_t kV7NodeKeyLength = 8;  // zone, net, node, point: 16-bit little-endian words
// Blocks on the way from the root to a leaf. A real tree of a million nodes is four
// or five levels deep; a longer walk is a crafted chain.
constexpr int kV7MaxDepth = 32;

using V7Block = std::array<uint8_t, kV7BlockBytes>;

// Failed: the read itself failed, errno tells why.
enum class V7BlockRead { Full, PastEnd, Short, Failed };

// Where the search gets its blocks: the open index file, or bytes in memory.
class V7BlockSource {
  public:
    virtual ~V7BlockSource() = default;
    // The 512 bytes at offset, whatever block size the control block gives.
    virtual V7BlockRead read(int64_t offset, V7Block& block) = 0;
};

class V7FileBlocks final : public V7BlockSource {
  public:
    explicit V7FileBlocks(uisupport::UntypedFile& file) : file_(file) {}
    V7BlockRead read(int64_t offset, V7Block& block) override;

  private:
    uisupport::UntypedFile& file_;
};

class V7ByteBlocks final : public V7BlockSource {
  public:
    explicit V7ByteBlocks(std::string_view bytes) : bytes_(bytes) {}
    V7BlockRead read(int64_t offset, V7Block& block) override;

  private:
    std::string_view bytes_;
};

// Compares a stored key with the search key: 0 when equal, negative when the
// stored key is lower, positive when it is higher.
using V7KeyComparison = int16_t (*)(std::span<const uint8_t> stored,
                                    std::span<const uint8_t> search);

// Zone, net, node, point in this order, each as the signed 16-bit difference stored
// minus searched. A word the stored key does not hold counts as 0 (a 6-byte key is
// point 0).
int16_t V7CompareNodeKeys(std::span<const uint8_t> stored, std::span<const uint8_t> search);

struct V7SearchResult {
    int32_t offset = -1;  // into the data file; -1 when the key is not there
    // What is wrong with the index, e.g. "block 12 lies beyond the end of the file";
    // empty for an index that answered. An empty file is an empty index.
    std::string damage;
};

V7SearchResult V7SearchIndex(V7BlockSource& index, std::span<const uint8_t> key,
                             V7KeyComparison comparison);

}  // namespace nodelist
