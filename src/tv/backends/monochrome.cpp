/*
 * Reduces a PC attribute byte to reverse, bold and underline flags.
 */
#include "tv/backends/monochrome.h"

namespace tv {

TMonoStyle monoStyle(uint8_t attr) {
    TMonoStyle style;
    style.reverse = (attr & 0x70) != 0;
    style.bold = (attr & 0x08) != 0;
    // The mask leaves out bit 3, so 0x09 is both bold and underlined.
    style.underline = (attr & 0x77) == 0x01;
    return style;
}

}  // namespace tv
