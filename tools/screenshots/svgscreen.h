#pragma once
// A screen of code page 437 cells as an SVG picture, for the documentation.

#include <string>

#include "tv/text/screenbuffer.h"

namespace screenshots {

// Size of one cell in the picture, in pixels.
inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 19;

// The picture of the screen: a rectangle per run of equal background in a row and
// a text span per run of equal foreground, in the 16 PC colours.
std::string screenToSvg(const tv::TScreenBuffer& screen);

}  // namespace screenshots
