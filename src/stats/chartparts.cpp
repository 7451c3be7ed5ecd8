/*
 * Builds the axis lines as CP437 text and scales values to bar rows.
 */
#include "stats/chartparts.h"

#include <cmath>

namespace stats::chart {

std::string rule(int cells) {
    return std::string(static_cast<size_t>(cells > 0 ? cells : 0), '\xC4');
}

void drawTopAxis(tv::TDrawBuffer& line, int ruleCells, std::string_view label, uint8_t attr) {
    line.moveStr(0, "Max \xC2\xC4" + rule(ruleCells), attr);
    line.moveStr(kBarsColumn, label, attr);
}

void drawBarAxis(tv::TDrawBuffer& line, uint8_t attr, std::string_view label) {
    // Capping the length at 3 keeps the unsigned subtraction from wrapping; "50" gets one blank
    // before it.
    std::string text(3 - std::min<size_t>(label.size(), 3), ' ');
    text += label.substr(0, 3);
    line.moveStr(0, text + " \xB3 ", attr);
}

void drawZeroAxis(tv::TDrawBuffer& line, int ruleCells, uint8_t attr) {
    line.moveStr(0, "  0 \xC1\xC4" + rule(ruleCells), attr);
}

int scaled(double value, double max, int rows) {
    // For example, 5 of 20 on 10 rows is 2.5 and gives 3.
    return static_cast<int>(std::round(value / (max == 0 ? 1.0 : max) * rows));
}

}  // namespace stats::chart
