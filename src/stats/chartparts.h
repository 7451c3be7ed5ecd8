#pragma once
// The pieces the bar charts are drawn from: a top axis with its maximum, the bar axis at
// the left of each bar row, the zero axis, labels under the bars, and the scaling.

#include <cstdint>
#include <string>
#include <string_view>

#include "tv/text/drawbuffer.h"

namespace stats::chart {

// Colour numbers of the owning window: its passive frame and its normal text.
inline constexpr uint8_t kAxisColor = 1;
inline constexpr uint8_t kBarColor = 6;
// Where the first bar stands, and the columns each bar takes (two blocks and a gap).
inline constexpr int kBarsColumn = 6;
inline constexpr int kColumnWidth = 3;

// cells horizontal lines.
std::string rule(int cells);
// "Max ┬─" and a rule of ruleCells, label (" 50% ") written over the rule's start.
void drawTopAxis(tv::TDrawBuffer& line, int ruleCells, std::string_view label, uint8_t attr);
// "    │ " at the left of a bar row; a label (up to three characters) stands right-aligned in
// the blanks.
void drawBarAxis(tv::TDrawBuffer& line, uint8_t attr, std::string_view label = {});
// "  0 ┴─" and a rule of ruleCells.
void drawZeroAxis(tv::TDrawBuffer& line, int ruleCells, uint8_t attr);
// The column of bar i.
inline int barColumn(int i) {
    return kBarsColumn + i * kColumnWidth;
}
// value / max x rows, rounded to the nearest integer, halves away from zero; a max of 0
// counts as 1.
int scaled(double value, double max, int rows);

}  // namespace stats::chart
