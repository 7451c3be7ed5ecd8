#pragma once
// The search in a Version 7 nodelist index (".NDX"): a B-tree of 512-byte blocks
// whose keys are node addresses and whose values are offsets into the data file.
//
// A damaged index makes the search fail, in bounded work: a child link that loops
// (to its own block, to an ancestor, to the control block), a negative block number
// or data offset, a block starting behind the end of the file, an entry table or
// key reaching beyond its block, a key longer than kV7MaxKeyLength. Only a block
// that the file ends inside, or that cannot be read for an error, is different:
// the search throws IndexBlockUnreadable, which passes through V7FindNode up to the
// user interface, where it ends the program with exit code 1.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "nodelist/indexerror.h"
#include "uisupport/files.h"

namespace nodelist {

constexpr int64_t kV7BlockBytes = 512;
constexpr size_t kV7MaxKeyLength = 160;
constexpr size_t kV7NodeKeyLength = 8;  // zone, net, node, point: 16-bit little-endian words

using V7Block = std::array<uint8_t, kV7BlockBytes>;

enum class V7BlockRead { Full, PastEnd, Short };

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

// The data offset stored with the key, or -1. Throws IndexBlockUnreadable (above).
int32_t V7SearchIndex(V7BlockSource& index, std::span<const uint8_t> key,
                      V7KeyComparison comparison);

}  // namespace nodelist
