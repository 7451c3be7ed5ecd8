// The screen as an SVG picture: colours, runs, glyphs and size.

#include <gtest/gtest.h>

#include <string>

#include "svgscreen.h"
#include "tv/text/screenbuffer.h"

namespace screenshots {
namespace {

// Searching again from at + 1 instead of past the match counts overlapping matches too. None of
// the parts counted here can overlap itself, so the totals are plain occurrences.
size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Fills one cell per byte from column x, all with the same attribute. The cast to uint8_t keeps
// bytes above 0x7F in range where char is signed. Nothing is clipped here, so x plus the length
// must fit the row.
void put(tv::TScreenBuffer& screen, int y, const std::string& chars, uint8_t attr, int x = 0) {
    for (size_t i = 0; i < chars.size(); ++i)
        screen.at(x + static_cast<int>(i), y) = {static_cast<uint8_t>(chars[i]), attr};
}

TEST(SvgScreen, DrawsRunsOfColourWithEscapedGlyphsOnTheirCells) {
    tv::TScreenBuffer screen(4, 3);
    put(screen, 0, "A&", 0x1E);            // yellow on blue
    put(screen, 0, "<>", 0x4F, 2);         // white on red
    // The braces build the string from a list of characters, so the NUL counts as a second cell; a
    // plain literal would end before it. In 0xA9 the high digit A is the background and the low
    // digit 9 the bright blue text.
    put(screen, 1, {'\x01', '\0'}, 0xA9);  // blink bit: bright green background
    put(screen, 1, " z", 0x07, 2);
    put(screen, 2, {'\0', ' ', '\0', ' '}, 0x70);  // blank: a rectangle, no text
    const std::string svg = screenToSvg(screen);

    const std::string width = std::to_string(4 * kCellWidth);
    const std::string height = std::to_string(3 * kCellHeight);
    EXPECT_NE(svg.find("width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width +
                       " " + height + "\""),
              std::string::npos)
        << svg;

    const std::string h = std::to_string(kCellHeight);
    const std::string twoCells = std::to_string(2 * kCellWidth);
    for (const std::string& rect : {
             "<rect x=\"0\" y=\"0\" width=\"" + twoCells + "\" height=\"" + h +
                 "\" fill=\"#0000aa\"/>",
             "<rect x=\"" + twoCells + "\" y=\"0\" width=\"" + twoCells + "\" height=\"" + h +
                 "\" fill=\"#aa0000\"/>",
             "<rect x=\"0\" y=\"" + h + "\" width=\"" + twoCells + "\" height=\"" + h +
                 "\" fill=\"#55ff55\"/>",
             "<rect x=\"0\" y=\"" + std::to_string(2 * kCellHeight) + "\" width=\"" + width +
                 "\" height=\"" + h + "\" fill=\"#aaaaaa\"/>",
         })
        EXPECT_NE(svg.find(rect), std::string::npos) << rect << "\n" << svg;
    // Four rectangles are named above, so just one more may exist. A run split into single cells
    // would raise the count.
    EXPECT_EQ(countOf(svg, "<rect"), 5u) << svg;

    // A span lists one x per cell, so "A&amp;" has two positions although the escape takes five
    // characters.
    const std::string cells01 = "0 " + std::to_string(kCellWidth);
    const std::string cells23 = twoCells + " " + std::to_string(3 * kCellWidth);
    for (const std::string& span : {
             "<tspan x=\"" + cells01 + "\" fill=\"#ffff55\">A&amp;</tspan>",
             "<tspan x=\"" + cells23 + "\" fill=\"#ffffff\">&lt;&gt;</tspan>",
             // 0x01 is the smiling face, NUL a blank
             "<tspan x=\"" + cells01 + "\" fill=\"#5555ff\">\u263A </tspan>",
             "<tspan x=\"" + cells23 + "\" fill=\"#aaaaaa\"> z</tspan>",
         })
        EXPECT_NE(svg.find(span), std::string::npos) << span << "\n" << svg;
    // Rows 0 and 1 have one text each; the blank row 2 adds none.
    EXPECT_EQ(countOf(svg, "<text"), 2u) << svg;
    EXPECT_EQ(countOf(svg, "&"), 3u);  // only the escapes
    // The cast matters for the UTF-8 bytes of the smiling face, which are negative where char is
    // signed and would fail the comparison.
    for (const char c : svg)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
}

}  // namespace
}  // namespace screenshots
