/*
 * Converts between characters and 16-bit key codes that hold a scan code in the high byte and a
 * character in the low byte. The Alt and Ctrl builders share one letter table, and charOfAltKey
 * looks up the same table in reverse to undo altKeyOf.
 */
#include "tv/keys.h"

#include <cctype>

namespace tv {

namespace {
// Scan codes of A..Z on the PC keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The digit row has codes of its own with Alt: Alt+1 .. Alt+9, then Alt+0.
constexpr uint8_t kAlt1Scan = 0x78;
constexpr uint8_t kAlt0Scan = 0x81;
}  // namespace

uint8_t typedChar(uint16_t keyCode) {
    const uint8_t ch = keyCode & 0xFF;
    if ((keyCode >> 8) == 0) return ch;
    // With a scan code present only printable ASCII counts as typed: 0x1E61 gives 'a', while
    // 0x1E01 (Ctrl+A) gives 0.
    return (ch >= 0x20 && ch < 0x7F) ? ch : 0;
}

uint8_t scanCodeOfLetter(char letter) {
    const int up = std::toupper(static_cast<unsigned char>(letter));
    return (up >= 'A' && up <= 'Z') ? kLetterScan[up - 'A'] : 0;
}

uint16_t altKeyOf(char c) {
    if (c >= '1' && c <= '9') return static_cast<uint16_t>((kAlt1Scan + c - '1') << 8);
    if (c == '0') return static_cast<uint16_t>(kAlt0Scan << 8);
    return static_cast<uint16_t>(scanCodeOfLetter(c) << 8);
}

char charOfAltKey(uint16_t keyCode) {
    // Alt codes have an empty low byte. Letters come back in upper case, so altKeyOf('a') returns
    // as 'A'.
    if ((keyCode & 0xFF) != 0) return 0;
    const uint8_t scan = keyCode >> 8;
    if (scan >= kAlt1Scan && scan < kAlt1Scan + 9) return static_cast<char>('1' + scan - kAlt1Scan);
    if (scan == kAlt0Scan) return '0';
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
    return 0;
}

uint16_t ctrlKeyOf(char letter) {
    const int up = std::toupper(static_cast<unsigned char>(letter));
    if (up < 'A' || up > 'Z') return 0;
    return static_cast<uint16_t>(scanCodeOfLetter(letter) << 8 | (up - 0x40));
}

}  // namespace tv
