#include "tv/keys.h"

#include <cctype>

namespace tv {

namespace {
// Scan codes of A..Z on the PC keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

uint8_t scanCodeOfLetter(char letter) {
    const int up = std::toupper(static_cast<unsigned char>(letter));
    return (up >= 'A' && up <= 'Z') ? kLetterScan[up - 'A'] : 0;
}

uint16_t altKeyOf(char letter) {
    return static_cast<uint16_t>(scanCodeOfLetter(letter) << 8);
}

char letterOfAltKey(uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    const uint8_t scan = keyCode >> 8;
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
