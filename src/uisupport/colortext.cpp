/*
 * Paints static text in one given screen attribute when the application runs with the colour
 * palette, and otherwise in the colour the view's palette maps.
 */
#include "uisupport/colortext.h"

#include "tv/core/program.h"

namespace uisupport {

using namespace tv;

TColorText::TColorText(const TRect& bounds, std::string text, uint8_t anAttribute)
    : TStaticText(bounds, std::move(text)), attribute(anAttribute) {}

void TColorText::draw() {
    const TProgram* program = programOf(this);
    const bool colour = program && program->appPaletteKind == TAppPalette::color;
    const uint8_t attr = colour ? attribute : mapColor(1);
    const std::vector<std::string> lines = shownLines();
    TDrawBuffer b(size.x);
    // The fill comes first, so rows below the last text line come out blank.
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', attr, size.x);
        if (y < static_cast<int>(lines.size())) b.moveStr(0, lines[y], attr);
        writeLine(0, y, size.x, 1, b);
    }
}

}  // namespace uisupport
