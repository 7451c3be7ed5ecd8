// Code page 437 against Unicode, UTF-8 and ASCII.

#include "tv/text/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Bytes below 0x20 stand for their screen symbols here, not for control characters; 0x00 shows as
// a blank.
TEST(Cp437, GlyphsOfPcSymbolsAndLineDrawing) {
    const std::pair<uint8_t, char32_t> cases[] = {
        {0x01, 0x263A}, {0x10, 0x25BA}, {0x11, 0x25C4}, {0x18, 0x2191}, {0x1E, 0x25B2},
        {0x1F, 0x25BC}, {0x41, U'A'},   {0x7F, 0x2302}, {0x80, 0x00C7}, {0x84, 0x00E4},
        {0xB0, 0x2591}, {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588},
        {0xE1, 0x00DF}, {0xF0, 0x2261}, {0xFE, 0x25A0}, {0xFF, 0x00A0}, {0x00, U' '},
    };
    for (const auto& [byte, cp] : cases)
        EXPECT_EQ(cp437::toUnicode(byte), cp) << int(byte);
}

// Zero is left out because its glyph is the space, which already belongs to 0x20. For the other
// 255 bytes the round trip also proves that no two share a code point.
TEST(Cp437, EveryByteButZeroRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        const auto back = cp437::fromUnicode(cp437::toUnicode(static_cast<uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
    // The blank of 0x00 comes back as the space.
    EXPECT_EQ(cp437::fromUnicode(cp437::toUnicode(0x00)), uint8_t{0x20});
}

TEST(Cp437, UnmappableCodePoints) {
    // A code point without a byte gives an empty optional, never a substitute. Zero is among them
    // although byte 0x00 has a glyph, since that glyph is U+0020.
    for (char32_t cp : {char32_t{0x20AC}, char32_t{0x00C0}, char32_t{0x4E2D}, char32_t{0x1F600},
                        char32_t{0xFFFD}, char32_t{0}})
        EXPECT_FALSE(cp437::fromUnicode(cp).has_value()) << std::hex << uint32_t(cp);
}

// The fallback must be a single printable character for all 256 bytes, with ASCII itself
// unchanged. Lines and blocks turn into similar shapes, umlauts into their base letter, and a
// symbol such as 0x01 into a question mark.
TEST(Cp437, AsciiFallbackIsPrintableAscii) {
    for (int b = 0; b < 256; ++b) {
        const char c = cp437::asciiFallback(static_cast<uint8_t>(b));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(c, b);
        }
    }
    const std::pair<uint8_t, char> cases[] = {
        {0xC4, '-'}, {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xC9, '+'},
        {0xC5, '+'}, {0xB0, '.'}, {0xB1, ':'}, {0xB2, '%'}, {0xDB, '#'}, {0xFE, '#'},
        {0x10, '>'}, {0x11, '<'}, {0x84, 'a'}, {0x9A, 'U'}, {0x01, '?'},
    };
    for (const auto& [byte, c] : cases)
        EXPECT_EQ(cp437::asciiFallback(byte), c) << int(byte);
}

// Each byte's lower case for finding text (every letter pair) and for names (ASCII
// and the umlauts only).
TEST(Cp437, FindingFoldsEveryLetterPairAndNamesOnlyAsciiAndTheUmlauts) {
    // The columns are the byte, the result of foldCase and the result of toLower. The last two
    // differ for pairs outside ASCII and the umlauts: 0x80 folds to 0x87 for finding but stays
    // 0x80 in a name.
    struct Case {
        uint8_t byte, folded, lower;
    };
    // The characters @, [, ` and { sit directly beside the ASCII letter ranges and catch a bound
    // that is off by one.
    const Case cases[] = {
        {'A', 'a', 'a'},    {'Z', 'z', 'z'},    {'M', 'm', 'm'},    {'a', 'a', 'a'},
        {'z', 'z', 'z'},    {'@', '@', '@'},    {'[', '[', '['},    {'`', '`', '`'},
        {'{', '{', '{'},    {'5', '5', '5'},    {0x8E, 0x84, 0x84}, {0x99, 0x94, 0x94},
        {0x9A, 0x81, 0x81}, {0x84, 0x84, 0x84}, {0x94, 0x94, 0x94}, {0x81, 0x81, 0x81},
        {0x80, 0x87, 0x80}, {0x8F, 0x86, 0x8F}, {0x90, 0x82, 0x90}, {0x92, 0x91, 0x92},
        {0xA5, 0xA4, 0xA5}, {0x87, 0x87, 0x87}, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        const char byte = static_cast<char>(c.byte);
        // char may be signed, so without the cast a result such as 0x84 would compare as a
        // negative number.
        EXPECT_EQ(static_cast<uint8_t>(cp437::foldCase(byte)), c.folded) << int(c.byte);
        EXPECT_EQ(static_cast<uint8_t>(cp437::toLower(byte)), c.lower) << int(c.byte);
    }
}

// One decoder takes all the bytes, because it holds the state of an unfinished sequence between
// calls. feed() returns a value only when a byte completes or spoils a sequence, so a string can
// give fewer entries than it has bytes.
std::vector<char32_t> decodeAll(const std::string& bytes) {
    cp437::Utf8Decoder decoder;
    std::vector<char32_t> out;
    for (char c : bytes)
        if (const auto cp = decoder.feed(static_cast<uint8_t>(c))) out.push_back(*cp);
    return out;
}

std::string encode(char32_t codePoint) {
    char bytes[cp437::kMaxUtf8Bytes];
    // putUtf8 returns the number of bytes written, and the string is built from that count, so
    // U+0000 gives a string of one zero byte.
    return std::string(bytes, cp437::putUtf8(bytes, codePoint));
}

TEST(Utf8Encoder, WritesEachLengthAtItsBounds) {
    // The cases sit on both sides of each change in length: one byte up to 0x7F, two up to 0x7FF,
    // three up to 0xFFFF and four up to 0x10FFFF. The zero byte is built by count, since a plain
    // literal would end at it and give an empty string.
    const std::pair<char32_t, std::string> cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x2502, "\xE2\x94\x82"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [codePoint, bytes] : cases)
        EXPECT_EQ(encode(codePoint), bytes) << std::hex << static_cast<uint32_t>(codePoint);
}

TEST(Utf8Encoder, EveryGlyphDecodesBack) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = cp437::toUnicode(static_cast<uint8_t>(byte));
        EXPECT_EQ(decodeAll(encode(glyph)), std::vector<char32_t>{glyph}) << byte;
    }
}

// A bad sequence gives one kInvalid however many bytes it has, as the three-byte overlong form
// shows. A sequence broken off by another byte gives no kInvalid at all; that byte is decoded
// afresh.
TEST(Utf8Decoder, DecodesAndRejects) {
    const char32_t bad = cp437::Utf8Decoder::kInvalid;
    const std::pair<std::string, std::vector<char32_t>> cases[] = {
        {"a\xc3\xa4\xe2\x94\x80\xf0\x9f\x98\x80", {U'a', 0xE4, 0x2500, 0x1F600}},
        {"\xc0\xaf", {bad}},          // overlong '/'
        {"\xe0\x80\xaf", {bad}},      // overlong, three bytes
        {"\xed\xa0\x80", {bad}},      // surrogate
        {"\xf4\x90\x80\x80", {bad}},  // beyond U+10FFFF
        {"\x80z", {bad, U'z'}},       // stray continuation
        {"\xff", {bad}},              // never valid
        {"\xe2\x94z", {U'z'}},        // cut short: the next byte still counts
        {"\xc3\xc3\xa4", {0xE4}},     // a new lead restarts
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(decodeAll(bytes), expected) << bytes;
}

}  // namespace
}  // namespace tv
