#include "tv/text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tv::cp437 {

namespace {

// Glyphs of all 256 bytes as the PC's video adapter shows them.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 0x10
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7E are ASCII; 0x7F is the house
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

using Entry = std::pair<char32_t, uint8_t>;

// Code point -> byte, sorted by code point. Byte 0x00 is left out: its blank is
// the space's glyph too.
constexpr std::array<Entry, 255> kReverse = [] {
    // Byte b goes to slot b - 1; the sort then gives the code point order that lower_bound in
    // fromUnicode() relies on.
    std::array<Entry, 255> entries{};
    for (int b = 1; b < 256; ++b)
        entries[b - 1] = {kGlyphs[b], static_cast<uint8_t>(b)};
    std::sort(entries.begin(), entries.end());
    return entries;
}();

// ASCII stand-ins for 0x80-0xFF. What a screen tells by the glyph keeps a character
// of its own: the shades (a scroll bar's track, a progress bar's empty part) are
// . : % against the blocks' #, the double horizontal line (an active frame) is =.
constexpr char kFallbackHigh[129] =
    "CueaaaaceeeiiiAA"  // 0x80
    "EaAooouuyOUcLYPf"  // 0x90
    "aiounNao?--?"
    "?!<>"               // 0xA0
    ".:%|++++++|+++++"   // 0xB0
    "++++-++++++++=++"   // 0xC0
    "+++++++++++#####"   // 0xD0
    "aBGpSsutPTOd?pen"   // 0xE0
    "=+><||/~o..vn2# ";  // 0xF0

}  // namespace

char32_t toUnicode(uint8_t byte) {
    return kGlyphs[byte];
}

// Writes one to four bytes without a terminator and returns the position behind them; the caller
// provides the room. The lead byte tells the length and each later byte carries six bits: U+2502
// becomes E2 94 82.
char* putUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::optional<uint8_t> fromUnicode(char32_t codePoint) {
    // Byte 0 is the lowest second half a pair can have, so the search stops at the first entry not
    // below the code point. U+00E9 finds byte 0x82; U+000A lands on the entry for the space,
    // differs from it and yields nullopt.
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), Entry{codePoint, 0});
    if (it == kReverse.end() || it->first != codePoint) return std::nullopt;
    return it->second;
}

// Maps A-Z and the capitals listed to their small letters, such as 0x90 to 0x82; other bytes,
// Greek letters included, come back unchanged. The switch takes an unsigned char because a signed
// char holds 0x80 as -128, which would match no case.
char foldCase(char c) {
    switch (static_cast<unsigned char>(c)) {
        case 0x80:
            return '\x87';
        case 0x8E:
            return '\x84';
        case 0x8F:
            return '\x86';
        case 0x90:
            return '\x82';
        case 0x92:
            return '\x91';
        case 0x99:
            return '\x94';
        case 0x9A:
            return '\x81';
        case 0xA5:
            return '\xA4';
        default:
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

// Narrower than foldCase(): beyond ASCII only 0x8E, 0x99 and 0x9A change, so 0x90 stays as it is
// here but folds to 0x82 there.
char toLower(char c) {
    const auto byte = static_cast<unsigned char>(c);
    const bool umlaut = byte == 0x8E || byte == 0x99 || byte == 0x9A;
    return byte < 0x80 || umlaut ? foldCase(c) : c;
}

char asciiFallback(uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
    if (byte >= 0x80) return kFallbackHigh[byte - 0x80];
    // What remains is 0x00-0x1F and 0x7F. Glyphs pointing the same way share a character, as 0x10
    // and 0x1A do; those without a likeness, 0x7F among them, become a question mark.
    switch (byte) {
        case 0x00:
            return ' ';
        case 0x07:
        case 0x09:
            return 'o';
        case 0x10:
        case 0x1A:
            return '>';
        case 0x11:
        case 0x1B:
            return '<';
        case 0x18:
        case 0x1E:
            return '^';
        case 0x19:
        case 0x1F:
            return 'v';
        case 0x12:
        case 0x1D:
        case 0x17:
            return '|';
        case 0x16:
            return '-';
        default:
            return '?';
    }
}

// Returns nullopt until a character is complete: E2 82 AC gives nothing twice, then U+20AC.
std::optional<char32_t> Utf8Decoder::feed(uint8_t byte) {
    if (need_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            value_ = value_ << 6 | (byte & 0x3F);
            if (--need_ > 0) return std::nullopt;
            // min_ is the smallest value that needs a sequence this long, so overlong forms fail:
            // C0 80 decodes to 0, below 0x80. The upper limit also catches the lead bytes F5-F7,
            // which pass the mask test below.
            if (value_ < min_ || value_ > 0x10FFFF || (value_ >= 0xD800 && value_ <= 0xDFFF))
                return kInvalid;
            return value_;
        }
        // The character broke off: drop it and read this byte afresh.
        need_ = 0;
    }
    // A byte that interrupts a character is read here as a new start: E2 41 yields only U+0041,
    // with no kInvalid for the lost character.
    if (byte < 0x80) return byte;
    if ((byte & 0xE0) == 0xC0) {
        value_ = byte & 0x1F, need_ = 1, min_ = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        value_ = byte & 0x0F, need_ = 2, min_ = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        value_ = byte & 0x07, need_ = 3, min_ = 0x10000;
    } else {
        return kInvalid;  // stray continuation byte or 0xF8-0xFF
    }
    return std::nullopt;
}

}  // namespace tv::cp437
