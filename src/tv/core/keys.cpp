/*
 * Converts between key codes and the characters they type or carry with Alt. charOfAltKey()
 * reverses altKeyOf(), except that a lower-case letter comes back in upper case.
 */
#include "tv/core/keys.h"

namespace tv {

namespace {
// The digit row has codes of its own with Alt: Alt+1 .. Alt+9, then Alt+0.
constexpr uint8_t kAlt1Scan = 0x78;
constexpr uint8_t kAlt0Scan = 0x81;
}  // namespace

uint8_t typedChar(uint16_t keyCode) {
    const uint8_t ch = keyCode & 0xFF;
    if ((keyCode >> 8) == 0) return ch;
    // Enter, 0x1C0D, has the character 0x0D, below 0x20, and so types nothing.
    return (ch >= 0x20 && ch < 0x7F) ? ch : 0;
}

uint16_t altKeyOf(char c) {
    // '3' gives 0x78 + 2 = 0x7A, so the code is 0x7A00.
    if (c >= '1' && c <= '9') return static_cast<uint16_t>((kAlt1Scan + c - '1') << 8);
    if (c == '0') return static_cast<uint16_t>(kAlt0Scan << 8);
    return static_cast<uint16_t>(scanCodeOfLetter(c) << 8);
}

char charOfAltKey(uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    const uint8_t scan = keyCode >> 8;
    if (scan >= kAlt1Scan && scan < kAlt1Scan + 9) return static_cast<char>('1' + scan - kAlt1Scan);
    if (scan == kAlt0Scan) return '0';
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
    return 0;
}

}  // namespace tv
