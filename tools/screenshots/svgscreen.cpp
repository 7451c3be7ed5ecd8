#include "svgscreen.h"

#include <array>
#include <cstdint>

#include "tv/text/cp437.h"

namespace screenshots {

namespace {

// The CGA/VGA text-mode palette.
constexpr std::array<const char*, 16> kColours = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// DejaVu Sans Mono at this size advances one cell per glyph and its box lines
// reach from one row to the next, for renderers that place only a span's first glyph.
constexpr const char* kFontSize = "16.6";
constexpr int kBaseline = 15;  // from the top of the cell

const char* foreground(uint8_t attr) {
    return kColours[attr & 0x0F];
}

// The blink bit gives a bright background, as the terminal backend shows it.
const char* background(uint8_t attr) {
    return kColours[attr >> 4];
}

void appendGlyph(std::string& out, uint8_t byte) {
    const char32_t glyph = tv::cp437::toUnicode(byte);
    switch (glyph) {
        case U'&':
            out += "&amp;";
            return;
        case U'<':
            out += "&lt;";
            return;
        case U'>':
            out += "&gt;";
            return;
        default:
            break;
    }
    char utf8[tv::cp437::kMaxUtf8Bytes];
    out.append(utf8, tv::cp437::putUtf8(utf8, glyph));
}

// The end of the run from x on whose cells give the same value.
template <typename Key>
int runEnd(const tv::TScreenBuffer& screen, int y, int x, Key key) {
    int end = x + 1;
    while (end < screen.width() && key(screen.at(end, y).attr) == key(screen.at(x, y).attr))
        ++end;
    return end;
}

bool blank(const tv::TScreenBuffer& screen, int y, int from, int to) {
    for (int x = from; x < to; ++x)
        if (tv::cp437::toUnicode(screen.at(x, y).ch) != U' ') return false;
    return true;
}

void appendBackground(std::string& out, const tv::TScreenBuffer& screen, int y) {
    for (int x = 0, end = 0; x < screen.width(); x = end) {
        end = runEnd(screen, y, x, background);
        out += "<rect x=\"" + std::to_string(x * kCellWidth) + "\" y=\"" +
               std::to_string(y * kCellHeight) + "\" width=\"" +
               std::to_string((end - x) * kCellWidth) + "\" height=\"" +
               std::to_string(kCellHeight) + "\" fill=\"" + background(screen.at(x, y).attr) +
               "\"/>\n";
    }
}

void appendText(std::string& out, const tv::TScreenBuffer& screen, int y) {
    std::string spans;
    for (int x = 0, end = 0; x < screen.width(); x = end) {
        end = runEnd(screen, y, x, foreground);
        if (blank(screen, y, x, end)) continue;  // the rectangles show it
        // Each glyph placed on its cell, so columns line up whatever the font.
        spans += "<tspan x=\"";
        for (int i = x; i < end; ++i)
            spans += (i > x ? " " : "") + std::to_string(i * kCellWidth);
        spans += "\" fill=\"" + std::string(foreground(screen.at(x, y).attr)) + "\">";
        for (int i = x; i < end; ++i)
            appendGlyph(spans, screen.at(i, y).ch);
        spans += "</tspan>";
    }
    if (spans.empty()) return;
    out += "<text y=\"" + std::to_string(y * kCellHeight + kBaseline) + "\">" + spans + "</text>\n";
}

}  // namespace

std::string screenToSvg(const tv::TScreenBuffer& screen) {
    const std::string width = std::to_string(screen.width() * kCellWidth);
    const std::string height = std::to_string(screen.height() * kCellHeight);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
                      "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                      "\">\n";
    out += "<g shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < screen.height(); ++y)
        appendBackground(out, screen, y);
    out += "</g>\n<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" +
           std::string(kFontSize) + "\" xml:space=\"preserve\">\n";
    for (int y = 0; y < screen.height(); ++y)
        appendText(out, screen, y);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace screenshots
