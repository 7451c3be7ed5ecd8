/*
 * Builds message texts from a pattern and its parameters, and finds the hotkey letter in a title.
 * formatStr() scans the pattern once from left to right, copying plain text and sending each %s or
 * %d through toText() and pad(). The type of the parameter, not the directive letter, decides how
 * it is turned into text.
 */
#include "tv/controls/format.h"

#include <cctype>

namespace tv {

namespace {
std::string toText(const TFormatParam& p) {
    if (const auto* n = std::get_if<int32_t>(&p)) return std::to_string(*n);
    return std::get<std::string>(p);
}

void pad(std::string& out, const std::string& text, int width, bool left, bool zeros) {
    // The width is a minimum: longer text is appended whole, never cut.
    const int fill = width - static_cast<int>(text.size());
    if (fill <= 0) {
        out += text;
    } else if (left) {
        out += text;
        out.append(fill, ' ');
    } else if (zeros) {
        // Zeros go after a minus sign.
        size_t sign = (!text.empty() && text[0] == '-') ? 1 : 0;
        // "-5" at width 4 becomes "-005".
        out += text.substr(0, sign);
        out.append(fill, '0');
        out += text.substr(sign);
    } else {
        out.append(fill, ' ');
        out += text;
    }
}
}  // namespace

std::string formatStr(std::string_view format, const std::vector<TFormatParam>& params) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            out += '%';
            i = j + 1;
            continue;
        }
        bool left = false;
        bool zeros = false;
        if (j < format.size() && format[j] == '-') {
            left = true;
            ++j;
        }
        if (j < format.size() && format[j] == '0') {
            zeros = true;
            ++j;
        }
        int width = 0;
        // Reading stops once width reaches 1000, so it cannot exceed 9999 and the int cannot
        // overflow.
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) &&
               width < 1000)
            width = width * 10 + (format[j++] - '0');
        if (j < format.size() && (format[j] == 's' || format[j] == 'd')) {
            const std::string text = next < params.size() ? toText(params[next]) : std::string();
            // Counts even when the parameter was missing, so directives and parameters stay paired
            // by position.
            ++next;
            // Zeros are honoured for %d alone, and pad() lets a minus flag win over them.
            pad(out, text, width, left, zeros && format[j] == 'd');
            i = j + 1;
        } else {
            // Not a directive of ours: keep it as written.
            out += format.substr(i, j - i);
            // Scanning resumes at the character that did not fit, which is then treated as
            // ordinary text.
            i = j;
        }
    }
    return out;
}

char hotKey(std::string_view title) {
    const size_t p = title.find('~');
    // A lone "~" at the end or an empty "~~" names no letter.
    if (p == std::string_view::npos || p + 1 >= title.size() || title[p + 1] == '~') return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(title[p + 1])));
}

}  // namespace tv
