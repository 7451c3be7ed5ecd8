/*
 * Converts integers to text and back, and tests single bits. parseInt holds the whole syntax and
 * tells failure apart from zero; StrToInt folds both into 0, so callers that must distinguish "0"
 * from a bad text need parseInt.
 */
#include "uisupport/numbers.h"

namespace uisupport {

std::string IntToStr(int32_t value) {
    return std::to_string(value);
}

std::optional<int32_t> parseInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return std::nullopt;  // no digits
    // Decimal up to 2^31 (2^31 itself only negated); hexadecimal up to 32 bits,
    // taken as a signed 32-bit pattern ($FFFFFFFF is -1).
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checked after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit product cannot wrap, however long the text.
        if (value > limit) return std::nullopt;
    }
    auto bits = static_cast<uint32_t>(value);
    // Unsigned negation avoids signed overflow: "-2147483648" keeps the pattern 0x80000000, the
    // lowest int32_t.
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
}

int32_t StrToInt(std::string_view text) {
    return parseInt(text).value_or(0);
}

bool IsBitSet(uint8_t value, int bit) {
    if (bit < 1 || bit > 8) return false;
    return ((value >> (bit - 1)) & 1u) != 0;
}

std::string twoDigits(int64_t value) {
    std::string text = std::to_string(value);
    // The sign counts as a character: -5 stays "-5".
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

std::string lastTwoDigits(int64_t value) {
    // Taking the remainder first makes the negation valid even for the lowest int64_t; -5 gives
    // "05".
    value %= 100;
    if (value < 0) value = -value;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace uisupport
