/*
 * Turns a text into rows no longer than the view is wide and paints them. wrapStaticText() does
 * the wrapping and needs no view; shownLines() chooses between it and the single literal row, and
 * draw() lays each row over blanks. The rows are worked out again from getText() on every draw, so
 * a new text or width shows at the next one.
 */
#include "tv/controls/statictext.h"

#include <algorithm>

#include "tv/core/palettes.h"

namespace tv {

namespace {
constexpr char kCenter = 3;
bool isBreak(char c) {
    return c == '\r' || c == '\n';
}
}  // namespace

std::vector<std::string> wrapStaticText(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width <= 0) return lines;
    const size_t w = static_cast<size_t>(width);
    const size_t n = text.size();
    size_t pos = 0;
    bool center = false;
    while (pos < n) {
        if (text[pos] == kCenter) {
            center = true;
            ++pos;
        }
        size_t end = pos;
        while (end < n && !isBreak(text[end]))
            ++end;
        size_t take = end;
        if (end - pos > w) {
            // Break after the last word that fits; a longer word is cut.
            take = pos + w;
            // Starting at pos + w keeps a word whole that ends exactly at the width. At width 7,
            // "hello world" breaks at the blank at 5 and gives "hello", then "world".
            for (size_t k = pos + w; k > pos; --k) {
                if (text[k] == ' ' && text[k - 1] != ' ') {
                    take = k;
                    break;
                }
            }
        }
        std::string line(text.substr(pos, take - pos));
        pos = take;
        if (center) {
            // Trailing blanks count: rows of equal length line up under each other.
            const size_t len = line.size();
            // At width 10, "abc" gets (10 - 3) / 2 = 3 blanks in front.
            if (len < w) line.insert(0, (w - len) / 2, ' ');
        }
        lines.push_back(std::move(line));
        // The wrapped continuation does not start with the blanks it broke at.
        while (pos < n && text[pos] == ' ')
            ++pos;
        // Tested after the blanks are skipped, so blanks left over before a break make no extra
        // row, while blanks after it stay as indentation.
        if (pos < n && isBreak(text[pos])) {
            if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n') ++pos;
            ++pos;
            center = false;
        }
    }
    return lines;
}

TStaticText::TStaticText(const TRect& bounds, std::string aText)
    : TView(bounds), text(std::move(aText)) {}

const TPalette* TStaticText::getPalette() const {
    return &cpStaticText;
}

std::vector<std::string> TStaticText::shownLines() const {
    if (!literal) return wrapStaticText(getText(), size.x);
    std::string line = getText();
    if (line.size() > static_cast<size_t>(std::max(size.x, 0)))
        line.resize(static_cast<size_t>(size.x));
    return {line};
}

void TStaticText::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor(1));
    const std::vector<std::string> lines = shownLines();
    TDrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, size.x);
        if (static_cast<size_t>(y) < lines.size()) b.moveStr(0, lines[y], color);
        writeLine(0, y, size.x, 1, b);
    }
}

}  // namespace tv
