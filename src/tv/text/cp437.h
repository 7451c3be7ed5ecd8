#pragma once
// Code page 437, the character set every text of the program holds, and its
// translation to and from what the terminal speaks (Unicode, UTF-8, ASCII).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tv::cp437 {

// The Unicode code point of the glyph a PC shows for the byte. 0x00 shows as a
// blank, 0x01-0x1F and 0x7F as the PC's symbols (U+263A ... U+25BC, U+2302).
char32_t toUnicode(uint8_t byte);

// The longest UTF-8 form of a code point.
inline constexpr size_t kMaxUtf8Bytes = 4;
// Writes the code point (at most U+10FFFF) as UTF-8 at out, 1 to kMaxUtf8Bytes bytes, and
// gives the end: a pointer, so that a line is built without a string's checks per byte.
char* putUtf8(char* out, char32_t codePoint);

// The byte whose glyph is the code point; none when code page 437 lacks it.
// Never gives 0x00: a blank maps to the space.
std::optional<uint8_t> fromUnicode(char32_t codePoint);

// A stand-in from printable ASCII for terminals that cannot show the glyph:
// line drawing as + - | with the double horizontal line as = (the double vertical
// stays |, so text beside it keeps its columns clear), the light, medium and dark
// shades as . : % and blocks as # (a scroll bar's thumb # on its track :),
// accented letters as their base letter, arrows as < > ^ v, anything else '?'.
char asciiFallback(uint8_t byte);

// Lower case of every letter pair of the code page: A-Z and the capitals 0x80 (C
// cedilla), 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A and 0xA5; for finding text whatever
// its case. Every other byte stays as it is.
char foldCase(char c);
// Lower case as names are written: A-Z and the umlauts Ae, Oe, Ue only (0x8E, 0x99,
// 0x9A to 0x84, 0x94, 0x81).
char toLower(char c);

// Incremental UTF-8 decoder for keyboard input. Invalid bytes, overlong forms,
// surrogates and broken sequences never yield a character of their own choosing:
// they give U+FFFD (which code page 437 lacks) or are dropped.
class Utf8Decoder {
  public:
    static constexpr char32_t kInvalid = 0xFFFD;

    // Feeds one byte; gives the code point once a character is complete.
    std::optional<char32_t> feed(uint8_t byte);
    // A character has begun and waits for more bytes.
    bool pending() const { return need_ != 0; }
    // Forgets a partial character.
    void reset() { need_ = 0; }

  private:
    char32_t value_ = 0;
    char32_t min_ = 0;  // smallest value this length may encode (else overlong)
    int need_ = 0;      // continuation bytes still expected
};

}  // namespace tv::cp437
