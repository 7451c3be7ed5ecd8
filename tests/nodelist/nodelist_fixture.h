/*
 * Builds the input of the index tests: search keys as bytes, nodes that can be told apart by their
 * phone, and an index image that can be read and damaged field by field. A key and a node made
 * from the same four numbers stand for the same address, so a test can search for the one and
 * recognise the other in the record it gets. The index image holds its own string, and its reads
 * and writes turn a block number and a position in the block into one offset. Nothing checks that
 * offset against the size, so callers must stay inside the image.
 */
#pragma once
// Nodes, keys and index bytes for the nodelist tests.

#include <array>
#include <cstdint>
#include <string>

#include "nodelist/v7index.h"
#include "v7writer.h"

namespace nodelist_test {

inline std::array<uint8_t, nodelist::kV7NodeKeyLength> key(uint16_t zone, uint16_t net,
                                                           uint16_t node, uint16_t point = 0) {
    std::array<uint8_t, nodelist::kV7NodeKeyLength> bytes{};
    size_t at = 0;
    // Zone, net, node, point, low byte first: net 2448 is 0x0990 and is stored as 90 09. The four
    // words fill exactly the eight bytes.
    for (const uint16_t value : {zone, net, node, point}) {
        bytes[at++] = static_cast<uint8_t>(value & 0xFF);
        bytes[at++] = static_cast<uint8_t>(value >> 8);
    }
    return bytes;
}

// A node whose record tells it apart: its phone is its address.
inline v7writer::Node node(uint16_t zone, uint16_t net, uint16_t number, uint16_t point = 0) {
    v7writer::Node n;
    n.address = {zone, net, number, point};
    // The record's fields are signed, so numbers above 32767 turn negative here, while address and
    // phone keep them as given.
    n.record.zone = static_cast<int16_t>(zone);
    n.record.net = static_cast<int16_t>(net);
    n.record.node = static_cast<int16_t>(number);
    n.record.point = static_cast<int16_t>(point);
    n.record.phone = std::to_string(zone) + ":" + std::to_string(net) + "/" +
                     std::to_string(number) + "." + std::to_string(point);
    n.record.systemName = "SYSTEM " + std::to_string(number);
    n.record.sysopName = "SYSOP";
    n.record.city = "CITY";
    n.record.baudCode = 32;
    return n;
}

// Reads and patches little-endian fields of an index in memory.
class IndexBytes {
  public:
    explicit IndexBytes(std::string bytes) : bytes_(std::move(bytes)) {}

    int32_t longAt(int32_t block, size_t at) const {
        uint32_t value = 0;
        // Each char goes through uint8_t first; a negative one would otherwise spread its sign
        // over the higher bytes. Four FF bytes give -1, the link of a block without a child.
        for (size_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[offset(block, at + i)]))
                     << (8 * i);
        return static_cast<int32_t>(value);
    }
    uint16_t wordAt(int32_t block, size_t at) const {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes_[offset(block, at)]) |
                                     static_cast<uint8_t>(bytes_[offset(block, at + 1)]) << 8);
    }
    void putLong(int32_t block, size_t at, int32_t value) {
        for (size_t i = 0; i < 4; ++i)
            bytes_[offset(block, at + i)] =
                static_cast<char>(static_cast<uint32_t>(value) >> (8 * i) & 0xFF);
    }
    void putWord(int32_t block, size_t at, uint16_t value) {
        bytes_[offset(block, at)] = static_cast<char>(value & 0xFF);
        bytes_[offset(block, at + 1)] = static_cast<char>(value >> 8);
    }

    // The control block is block 0, with the root's block number at byte 2.
    int32_t root() const { return longAt(0, 2); }
    int32_t lowChild(int32_t block) const { return longAt(block, 0); }
    const std::string& bytes() const { return bytes_; }

  private:
    static size_t offset(int32_t block, size_t at) {
        return static_cast<size_t>(block) * nodelist::kV7BlockBytes + at;
    }
    std::string bytes_;
};

}  // namespace nodelist_test
