#include "uisupport/box.h"

namespace uisupport {

using namespace tv;

namespace {
// Colour 1 (light edges) is the owner's static-text colour, colour 2 (dark edges)
// its active-frame colour: together a sunken look.
const TPalette kBoxPalette = "\x06\x02";
}  // namespace

TBox::TBox(const TRect& bounds, uint8_t aStyle) : TView(bounds), style(aStyle == 0 ? 5 : aStyle) {}

const TPalette* TBox::getPalette() const {
    return &kBoxPalette;
}

void TBox::draw() {
    const int w = size.x, h = size.y;
    if (w <= 0 || h <= 0) return;
    const uint8_t light = mapColor(1), dark = mapColor(2);
    TDrawBuffer b(w);
    // Top edge: light, with the dark upper-right corner.
    b.moveChar(0, 0xC4, light, w);
    b.moveChar(0, 0xDA, light, 1);
    b.moveChar(w - 1, 0xBF, dark, 1);
    writeLine(0, 0, w, 1, b);
    // Sides: light left edge, dark right edge.
    for (int y = 1; y < h - 1; ++y) {
        writeChar(0, y, 0xB3, 1, 1);
        writeChar(w - 1, y, 0xB3, 2, 1);
    }
    if (h > 1) {
        b.moveChar(0, 0xC4, dark, w);
        b.moveChar(0, 0xC0, light, 1);
        b.moveChar(w - 1, 0xD9, dark, 1);
        writeLine(0, h - 1, w, 1, b);
    }
}

}  // namespace uisupport
