/*
 * Matches text without regard to case and handles trailing path separators and surrounding blanks.
 * The case-blind search, replace and prefix test all rest on one bounded compare, equalAt, and
 * differ in the positions they try. No state is kept between calls.
 */
#include "config/textutil.h"

#include "platform/ascii.h"

namespace config {

namespace {

bool equalAt(std::string_view text, size_t pos, std::string_view part) {
    // Subtracting avoids a sum that could wrap, and testing pos first keeps the difference from
    // going below zero.
    if (pos > text.size() || text.size() - pos < part.size()) return false;
    for (size_t i = 0; i < part.size(); ++i) {
        if (platform::upperAscii(text[pos + i]) != platform::upperAscii(part[i])) return false;
    }
    return true;
}

}  // namespace

bool endsInSeparator(std::string_view text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

std::string withSeparator(std::string text) {
    // An empty directory is the current one, never the root.
    if (!text.empty() && !endsInSeparator(text)) text += '/';
    return text;
}

std::string withoutSeparator(std::string text) {
    if (endsInSeparator(text)) text.pop_back();
    return text;
}

std::string replaceIgnoreCase(std::string_view text, std::string_view macro,
                              std::string_view replacement) {
    // An empty macro would match at every position and advance i by 0, so the loop would never
    // end.
    if (macro.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (equalAt(text, i, macro)) {
            result += replacement;
            // Skips the whole match: "*C" replaced by "X" in "a*c*Cb" matches at 1 and 3 and gives
            // "aXXb".
            i += macro.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

bool containsIgnoreCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    // Written as a sum so that a part longer than the text gives no pass.
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (equalAt(text, i, part)) return true;
    }
    return false;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return equalAt(text, 0, prefix);
}

std::string_view trimmedBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // For blank or empty text, substr at npos would throw.
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace config
