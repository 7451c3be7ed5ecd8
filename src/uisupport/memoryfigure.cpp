/*
 * The figure is divided by 1024 until its text fits the width, then padded on the left.
 */
#include "uisupport/memoryfigure.h"

namespace uisupport {

namespace {
std::string rightAligned(const std::string& text, int width) {
    const int pad = width - static_cast<int>(text.size());
    // Text wider than the field is returned uncut.
    return pad > 0 ? std::string(pad, ' ') + text : text;
}
}  // namespace

std::string formatMemoryFigure(uint64_t bytes, bool kilobytes, int width) {
    static const char* const kByteUnits[] = {"", "K", "M", "G", "T"};
    static const char* const kKiloUnits[] = {" KB", " MB", " GB", " TB"};
    const char* const* units = kilobytes ? kKiloUnits : kByteUnits;
    const int unitCount = kilobytes ? 4 : 5;
    uint64_t value = kilobytes ? bytes / 1024 : bytes;
    int unit = 0;
    std::string text = std::to_string(value) + units[unit];
    // In width 6, 16777216 bytes become "16384K" after one step. Fractions are dropped, and at the
    // last unit the text may stay too wide.
    while (static_cast<int>(text.size()) > width && unit + 1 < unitCount) {
        value /= 1024;
        ++unit;
        text = std::to_string(value) + units[unit];
    }
    return rightAligned(text, width);
}

}  // namespace uisupport
