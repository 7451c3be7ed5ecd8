#pragma once
// Small text helpers of the configuration readers, also used by the log readers.

#include <string>
#include <string_view>

namespace config {

// A directory ends in "/" or, written DOS-style, in "\".
bool endsInSeparator(std::string_view text);
// The text with "/" appended unless it already ends in a separator; an empty
// text (the current directory) stays empty.
std::string withSeparator(std::string text);
// The text with one trailing separator removed.
std::string withoutSeparator(std::string text);

// Every occurrence of macro (matched without regard to case) replaced by
// replacement, left to right; the replacement itself is not searched again.
std::string replaceIgnoreCase(std::string_view text, std::string_view macro,
                              std::string_view replacement);
bool containsIgnoreCase(std::string_view text, std::string_view part);
// The text without the blanks (spaces) before and after it.
std::string_view trimmedBlanks(std::string_view text);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);

}  // namespace config
