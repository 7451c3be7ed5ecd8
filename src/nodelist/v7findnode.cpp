/*
 * Turns a written address into an index key, lets the search in the index file give an offset, and
 * reads the record there from the data file. The four 16-bit words of the address serve twice: as
 * the key, and afterwards as the check on the record read. Each step can end the lookup early. A
 * plain not-found result means the question was answered, while a problem text starts with the
 * name of the file that could not answer.
 */
#include "nodelist/v7findnode.h"

#include <array>
#include <cstring>

#include "nodelist/v7index.h"
#include "nodelist/v7record.h"
#include "uisupport/numbers.h"

namespace nodelist {

namespace {

using Address = std::array<uint16_t, 4>;  // zone, net, node, point

// The part of text before separator, removed with it; 0 and text unchanged when
// the separator is missing.
uint16_t takeNumber(std::string& text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return 0;
    const auto value = static_cast<uint16_t>(uisupport::StrToInt(text.substr(0, at)));
    text.erase(0, at + 1);
    return value;
}

Address addressOf(std::string text) {
    // The order matters, as each call strips its part: "2:240/5.1" leaves "240/5.1", then "5.1",
    // then "1" for the point. Without the "." the 5 would be taken as the point and the node would
    // be 0.
    const uint16_t zone = takeNumber(text, ':');
    const uint16_t net = takeNumber(text, '/');
    const uint16_t node = takeNumber(text, '.');
    return {zone, net, node, static_cast<uint16_t>(uisupport::StrToInt(text))};
}

std::array<uint8_t, kV7NodeKeyLength> keyOf(const Address& address) {
    std::array<uint8_t, kV7NodeKeyLength> key{};
    size_t at = 0;
    for (const uint16_t value : address) {
        // Low byte first, as V7CompareNodeKeys reads the words: net 5001 (0x1389) is stored as 89
        // 13.
        key[at++] = static_cast<uint8_t>(value & 0xFF);
        key[at++] = static_cast<uint8_t>(value >> 8);
    }
    return key;
}

std::string nodeText(const Address& a) {
    return std::to_string(a[0]) + ":" + std::to_string(a[1]) + "/" + std::to_string(a[2]);
}

V7FindResult problem(const std::string& fileName, const std::string& what) {
    return {false, fileName + ": " + what};
}

std::string recordText(int32_t offset) {
    return "the record at offset " + std::to_string(offset);
}

// Why the record at offset could not be read from data.
std::string recordDamage(uisupport::UntypedFile& data, int32_t offset) {
    const std::string record = recordText(offset);
    // An I/O error goes first; without one, the offset against the file size tells a record wholly
    // outside from one that starts inside and runs out.
    if (data.ioResult() != 0) return record + " cannot be read: " + std::strerror(data.ioResult());
    if (offset >= data.size()) return record + " lies beyond the end of the file";
    return record + " is cut short by the end of the file";
}

}  // namespace

V7FindResult V7FindNode(const NodelistDefs& defs, const std::string& nodelistDir,
                        const std::string& addressText, TNodeInfoRec& info) {
    if (!defs.configured()) return {};
    const Address address = addressOf(addressText);
    const std::string base = defs.V7NodelistBase(address[0]);
    if (base.empty()) return {};
    const std::string dataName = base + ".DAT";
    const std::string indexName = base + ".NDX";

    // Both files close when they go out of scope.
    uisupport::UntypedFile data;
    if (!uisupport::FileOpenRead(data, nodelistDir + dataName))
        return problem(dataName, std::strerror(data.ioResult()));
    uisupport::UntypedFile index;
    if (!uisupport::FileOpenRead(index, nodelistDir + indexName))
        return problem(indexName, std::strerror(index.ioResult()));
    V7FileBlocks blocks(index);
    const V7SearchResult search = V7SearchIndex(blocks, keyOf(address), V7CompareNodeKeys);
    // Damage is tested before the offset, because a damaged index also gives offset -1 and would
    // otherwise pass as a node not listed.
    if (!search.damage.empty()) return problem(indexName, search.damage);
    if (search.offset < 0) return {};

    // Read into a local record, so that a failed read or a mismatch leaves info untouched.
    TNodeInfoRec record;
    if (!V7ReadNodeRecord(record, search.offset, data))
        return problem(dataName, recordDamage(data, search.offset));
    // The point field is a node's hub: zone, net and node tell the record's node.
    const Address stored = {static_cast<uint16_t>(record.zone), static_cast<uint16_t>(record.net),
                            static_cast<uint16_t>(record.node), address[3]};
    if (stored != address)
        return problem(dataName, recordText(search.offset) + " is " + nodeText(stored) + ", not " +
                                     nodeText(address) + " as " + indexName + " says");
    info = std::move(record);
    return {true, {}};
}

}  // namespace nodelist
