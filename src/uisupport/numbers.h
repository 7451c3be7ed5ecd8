#pragma once
// Number texts as the program reads and writes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace uisupport {

std::string IntToStr(int32_t value);
// Leading blanks, optional sign, decimal digits or "$" and hexadecimal digits;
// anything else, trailing characters or overflow give 0.
int32_t StrToInt(std::string_view text);
// The same syntax, with nothing for a text that is not a number.
std::optional<int32_t> parseInt(std::string_view text);
// value with a leading zero below 10 ("07", "42", "1997").
std::string twoDigits(int64_t value);
// The last two decimal digits of value ("97" for 1997, "07").
std::string lastTwoDigits(int64_t value);
// Whether bit (bit - 1) of value is set; bit 1 is the lowest.
bool IsBitSet(uint8_t value, int bit);

}  // namespace uisupport
