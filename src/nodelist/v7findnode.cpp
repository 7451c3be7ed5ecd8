/*
 * Finds a node by turning its address text into a binary key, choosing the nodelist for its zone,
 * searching that list's index and reading the record at the offset found. Each step depends on the
 * one before, and a step without a result ends the lookup before info is changed.
 */
#include "nodelist/v7findnode.h"

#include <array>

#include "nodelist/v7index.h"
#include "nodelist/v7record.h"
#include "uisupport/numbers.h"

namespace nodelist {

namespace {

// The part of text before separator, removed with it; "" and text unchanged when
// the separator is missing.
uint16_t takeNumber(std::string& text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return 0;
    const auto value = static_cast<uint16_t>(uisupport::StrToInt(text.substr(0, at)));
    text.erase(0, at + 1);
    return value;
}

// Parts come off the front in order: "2:240/100.5" gives the words 2, 240, 100 and 5, stored low
// byte first as 02 00 F0 00 64 00 05 00. A missing separator yields 0 and leaves the text for the
// next part, so "2:240/100" would become node 0, point 100.
std::array<uint8_t, kV7NodeKeyLength> nodeKey(std::string text) {
    const uint16_t zone = takeNumber(text, ':');
    const uint16_t net = takeNumber(text, '/');
    const uint16_t node = takeNumber(text, '.');
    const auto point = static_cast<uint16_t>(uisupport::StrToInt(text));
    std::array<uint8_t, kV7NodeKeyLength> key{};
    size_t at = 0;
    for (const uint16_t value : {zone, net, node, point}) {
        key[at++] = static_cast<uint8_t>(value & 0xFF);
        key[at++] = static_cast<uint8_t>(value >> 8);
    }
    return key;
}

}  // namespace

bool V7FindNode(const NodelistDefs& defs, const std::string& nodelistDir,
                const std::string& addressText, TNodeInfoRec& info) {
    if (!defs.configured()) return false;
    const auto key = nodeKey(addressText);
    // The zone is read back from the first key word, so the list chosen and the key searched for
    // agree.
    const std::string base = defs.V7NodelistBase(static_cast<uint16_t>(key[0] | key[1] << 8));
    if (base.empty()) return false;

    // Both files close when they go out of scope, also when the search throws.
    uisupport::UntypedFile data;
    if (!uisupport::FileOpenRead(data, nodelistDir + base + ".DAT")) return false;
    uisupport::UntypedFile index;
    if (!uisupport::FileOpenRead(index, nodelistDir + base + ".NDX")) return false;
    V7FileBlocks blocks(index);
    const int32_t offset = V7SearchIndex(blocks, key, V7CompareNodeKeys);
    return offset != -1 && V7ReadNodeRecord(info, offset, data);
}

}  // namespace nodelist
