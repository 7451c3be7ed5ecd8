// The Version 7 index search over any bytes: an offset, -1, or an unreadable block,
// in bounded work (libFuzzer's time-out catches a loop).

#include <array>

#include "fuzz/fuzz_input.h"
#include "nodelist/indexerror.h"
#include "nodelist/v7index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::array<uint8_t, nodelist::kV7NodeKeyLength> key{};
    for (uint8_t& b : key)
        b = in.byte();
    nodelist::V7ByteBlocks index(in.rest());
    try {
        const int32_t offset = nodelist::V7SearchIndex(index, key, nodelist::V7CompareNodeKeys);
        fuzz::check(offset >= -1, "an offset or -1");
    } catch (const nodelist::IndexBlockUnreadable&) {
        // the file ends inside a block: the program ends, as it should
    }
    return 0;
}
