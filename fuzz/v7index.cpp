// The Version 7 index search over any bytes: an offset, or -1 with or without the
// damage named, in bounded work (libFuzzer's time-out catches a loop).

#include <array>

#include "fuzz/fuzz_input.h"
#include "nodelist/v7index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::array<uint8_t, nodelist::kV7NodeKeyLength> key{};
    for (uint8_t& b : key)
        b = in.byte();
    nodelist::V7ByteBlocks index(in.rest());
    const nodelist::V7SearchResult result =
        nodelist::V7SearchIndex(index, key, nodelist::V7CompareNodeKeys);
    fuzz::check(result.offset >= -1, "an offset or -1");
    fuzz::check(result.damage.empty() || result.offset == -1, "a damaged index finds nothing");
    return 0;
}
