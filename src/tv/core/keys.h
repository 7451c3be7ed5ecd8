#pragma once
// PC key codes: scan code << 8 | character.

#include <cstdint>

#include "platform/ascii.h"

namespace tv {

enum : uint16_t {
    kbNoKey = 0x0000,
    kbEsc = 0x011B,
    kbEnter = 0x1C0D,
    kbCtrlEnter = 0x1C0A,
    kbTab = 0x0F09,
    kbShiftTab = 0x0F00,
    kbBack = 0x0E08,
    kbCtrlBack = 0x0E7F,
    kbSpace = 0x3920,
    kbAltSpace = 0x0200,  // opens the system menu "~\xF0~"

    kbF1 = 0x3B00,
    kbF2 = 0x3C00,
    kbF3 = 0x3D00,
    kbF4 = 0x3E00,
    kbF5 = 0x3F00,
    kbF6 = 0x4000,
    kbF7 = 0x4100,
    kbF8 = 0x4200,
    kbF9 = 0x4300,
    kbF10 = 0x4400,
    kbShiftF1 = 0x5400,
    kbShiftF10 = 0x5D00,
    kbCtrlF1 = 0x5E00,
    kbCtrlF3 = 0x6000,
    kbCtrlF5 = 0x6200,
    kbCtrlF10 = 0x6700,
    kbAltF1 = 0x6800,
    kbAltF3 = 0x6A00,
    kbAltF10 = 0x7100,

    kbUp = 0x4800,
    kbDown = 0x5000,
    kbLeft = 0x4B00,
    kbRight = 0x4D00,
    kbCtrlLeft = 0x7300,
    kbCtrlRight = 0x7400,
    kbHome = 0x4700,
    kbEnd = 0x4F00,
    kbPgUp = 0x4900,
    kbPgDn = 0x5100,
    kbCtrlPgUp = 0x8400,
    kbCtrlPgDn = 0x7600,
    kbCtrlHome = 0x7700,
    kbCtrlEnd = 0x7500,
    kbIns = 0x5200,
    kbDel = 0x5300,
    kbCtrlDel = 0x0600,

    kbAltA = 0x1E00,
    kbAltB = 0x3000,
    kbAltC = 0x2E00,
    kbAltD = 0x2000,
    kbAltE = 0x1200,
    kbAltF = 0x2100,
    kbAltG = 0x2200,
    kbAltH = 0x2300,
    kbAltI = 0x1700,
    kbAltJ = 0x2400,
    kbAltK = 0x2500,
    kbAltL = 0x2600,
    kbAltM = 0x3200,
    kbAltN = 0x3100,
    kbAltO = 0x1800,
    kbAltP = 0x1900,
    kbAltQ = 0x1000,
    kbAltR = 0x1300,
    kbAltS = 0x1F00,
    kbAltT = 0x1400,
    kbAltU = 0x1600,
    kbAltV = 0x2F00,
    kbAltW = 0x1100,
    kbAltX = 0x2D00,
    kbAltY = 0x1500,
    kbAltZ = 0x2C00,
};

// A character typed as text, as opposed to a key, has scan code 0: the code page 437
// byte alone. So every byte but 0x00 can be typed (the glyphs of 0x01-0x1F and 0x7F
// too: 0x0015 is a typed section sign), while the control keys keep the scan code of
// their key (Ctrl+U 0x1615, Enter 0x1C0D, Ctrl+Backspace 0x0E7F). A key with a scan
// code types its character only when that is printable ASCII ('s' 0x1F73).
constexpr uint16_t textKeyOf(uint8_t ch) {
    return ch;
}
// The character a key types, 0 for a control key or a key without a character.
uint8_t typedChar(uint16_t keyCode);

// Scan codes of A..Z on the PC keyboard.
inline constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan code of a letter key ('A'..'Z', any case), 0 for anything else.
constexpr uint8_t scanCodeOfLetter(char letter) {
    const char up = platform::upperAscii(letter);
    return up >= 'A' && up <= 'Z' ? kLetterScan[up - 'A'] : 0;
}
// The Alt key code of a letter (any case) or digit: Alt+A 0x1E00 ..., Alt+1 0x7800 ...
// Alt+9 0x8000, Alt+0 0x8100; 0 for anything else.
uint16_t altKeyOf(char c);
// The upper-case letter or the digit of an Alt key code, 0 when the code is neither.
char charOfAltKey(uint16_t keyCode);
// Ctrl+letter key code ('A'..'Z', any case), 0 for anything else.
constexpr uint16_t ctrlKeyOf(char letter) {
    const char up = platform::upperAscii(letter);
    if (up < 'A' || up > 'Z') return 0;
    return static_cast<uint16_t>(scanCodeOfLetter(up) << 8 | (up - 0x40));
}

}  // namespace tv
