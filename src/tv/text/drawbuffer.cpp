/*
 * Writes characters and attributes into one row of cells and skips whatever falls outside it, so
 * callers may pass a negative indent or an overlong text. In moveChar and moveStr a zero attribute
 * leaves the cell's own, which lets text be laid over a colour set earlier.
 */
#include "tv/text/drawbuffer.h"

#include <algorithm>

namespace tv {

void TDrawBuffer::moveChar(int indent, uint8_t ch, uint8_t attr, int count) {
    for (int i = std::max(indent, 0); i < indent + count && i < size(); ++i) {
        if (ch) cells_[i].ch = ch;
        if (attr) cells_[i].attr = attr;
    }
}

int TDrawBuffer::moveStr(int indent, std::string_view text, uint8_t attr) {
    int written = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const int i = indent + static_cast<int>(k);
        if (i >= size()) break;
        // A column left of the row still uses up its character: "abcd" at -2 puts c and d in cells
        // 0 and 1 and returns 2.
        if (i < 0) continue;
        cells_[i].ch = static_cast<uint8_t>(text[k]);
        if (attr) cells_[i].attr = attr;
        ++written;
    }
    return written;
}

int TDrawBuffer::moveCStr(int indent, std::string_view text, uint16_t attrs) {
    bool high = false;
    int i = indent;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (i >= size()) break;
        if (i >= 0) {
            cells_[i].ch = static_cast<uint8_t>(c);
            // With attrs 0x1F70 plain text gets 0x70 and marked text 0x1F; a zero byte is stored
            // too, unlike in moveStr.
            cells_[i].attr = high ? static_cast<uint8_t>(attrs >> 8) : static_cast<uint8_t>(attrs);
        }
        ++i;
    }
    // Columns clipped on the left count, markers do not: "~A~BC" at -1 gives 3.
    return i - indent;
}

void TDrawBuffer::moveBuf(int indent, const TCell* source, int count) {
    for (int k = 0; k < count; ++k) {
        const int i = indent + k;
        if (i >= size()) break;
        if (i >= 0) cells_[i] = source[k];
    }
}

void TDrawBuffer::putAttribute(int indent, uint8_t attr) {
    if (indent >= 0 && indent < size()) cells_[indent].attr = attr;
}

void TDrawBuffer::putChar(int indent, uint8_t ch) {
    if (indent >= 0 && indent < size()) cells_[indent].ch = ch;
}

int cstrLen(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c != '~'; }));
}

}  // namespace tv
