#pragma once
// How a PC attribute shows on a terminal without colours.

#include <cstdint>

namespace tv {

// The monochrome adapter's reading of an attribute: a background reverses, a bright
// foreground is bold, blue on black (0x01, 0x09) underlines.
struct TMonoStyle {
    bool reverse = false;
    bool bold = false;
    bool underline = false;

    bool operator==(const TMonoStyle&) const = default;
};

TMonoStyle monoStyle(uint8_t attr);

}  // namespace tv
