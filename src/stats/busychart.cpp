/*
 * Shows how busy a line was in each hour of the day as a bar chart. LoadTimeLog fills Hours from
 * directory and does not repaint, so a caller that loads again must redraw the view. draw scales
 * the bars to the busiest hour, whose percentage labels the top axis, and writes the rows from top
 * to bottom.
 */
#include "stats/busychart.h"

#include <algorithm>

#include "stats/chartparts.h"
#include "tv/text/drawbuffer.h"
#include "uisupport/numbers.h"

namespace stats {

using namespace tv;

using namespace chart;

namespace {

// Label, axis and hour rows around the bars.
constexpr int kFrameRows = 4;
constexpr int kRuleCells = kHoursPerDay * kColumnWidth;

}  // namespace

TBusyChart::TBusyChart(const TRect& bounds, std::string aDirectory, uint16_t node,
                       const platform::LocalDateTime& today)
    : TView(bounds), Node(node), directory(std::move(aDirectory)) {
    growMode = gfGrowHiX | gfGrowHiY;
    LoadTimeLog(today);
}

void TBusyChart::LoadTimeLog(const platform::LocalDateTime& today) {
    Hours = loadTimeLogFile(directory, today);
}

void TBusyChart::draw() {
    const int width = std::max(size.x, 0);
    const uint8_t axis = mapColor(kAxisColor);
    const uint8_t bar = mapColor(kBarColor);
    // Fewer rows than the layout: no bars, and the rows below stop where the view does.
    const int height = std::max(size.y - kFrameRows, 0);
    // One row more than height, since a bar of height s fills rows 0 to s. With size.y 20, height
    // is 16 and there are 17 bar rows, which with the top axis, zero axis and hours make 20.
    const int barRows = std::max(size.y - kFrameRows + 1, 0);

    const uint16_t max = *std::max_element(Hours.begin(), Hours.end());
    std::array<int, kHoursPerDay> heights{};
    for (size_t h = 0; h < heights.size(); ++h)
        heights[h] = scaled(Hours[h], max, height);

    int row = 0;
    auto emit = [&](const TDrawBuffer& line) {
        if (row < size.y) writeLine(0, row, width, 1, line);
        ++row;
    };
    auto blankRow = [&]() {
        TDrawBuffer line(width);
        line.moveChar(0, ' ', bar, width);
        return line;
    };

    TDrawBuffer top = blankRow();
    drawTopAxis(top, kRuleCells, " " + std::to_string(max) + "% ", axis);
    emit(top);

    for (int r = barRows - 1; r >= 0; --r) {
        TDrawBuffer line = blankRow();
        drawBarAxis(line, axis);
        for (int h = 0; h < kHoursPerDay; ++h) {
            const int s = heights[static_cast<size_t>(h)];
            // Row 0 would match even a height of 0, so s > 0 keeps hours without a bar blank.
            if (s >= r && s > 0) line.moveStr(barColumn(h), "\xDB\xDB", bar);
        }
        emit(line);
    }

    TDrawBuffer bottom = blankRow();
    drawZeroAxis(bottom, kRuleCells, axis);
    emit(bottom);

    TDrawBuffer hours = blankRow();
    hours.moveChar(0, ' ', axis, kBarsColumn);
    for (int h = 0; h < kHoursPerDay; ++h)
        hours.moveStr(barColumn(h), uisupport::twoDigits(h) + " ", axis);
    emit(hours);
}

}  // namespace stats
