#include "stats/busychart.h"

#include <algorithm>
#include <cmath>

#include "tv/text/drawbuffer.h"
#include "uisupport/numbers.h"

namespace stats {

using namespace tv;

namespace {

constexpr uint8_t kAxisColor = 1;
constexpr uint8_t kBarColor = 6;
constexpr int kBarsColumn = 6;
constexpr int kColumnWidth = 3;
// Label, axis and hour rows around the bars.
constexpr int kFrameRows = 4;

std::string rule() {
    return std::string(kHoursPerDay * kColumnWidth, '\xC4');
}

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
    const int barRows = std::max(size.y - kFrameRows + 1, 0);

    const uint16_t max = *std::max_element(Hours.begin(), Hours.end());
    const double scale = max == 0 ? 1.0 : max;
    std::array<int, kHoursPerDay> scaled{};
    for (size_t h = 0; h < scaled.size(); ++h)
        scaled[h] = static_cast<int>(std::round(Hours[h] / scale * height));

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
    top.moveStr(0, "Max \xC2\xC4" + rule(), axis);
    top.moveStr(kBarsColumn, " " + std::to_string(max) + "% ", axis);
    emit(top);

    for (int r = barRows - 1; r >= 0; --r) {
        TDrawBuffer line = blankRow();
        line.moveStr(0, "    \xB3 ", axis);
        for (int h = 0; h < kHoursPerDay; ++h) {
            const int s = scaled[static_cast<size_t>(h)];
            if (s >= r && s > 0) line.moveStr(kBarsColumn + h * kColumnWidth, "\xDB\xDB", bar);
        }
        emit(line);
    }

    TDrawBuffer bottom = blankRow();
    bottom.moveStr(0, "  0 \xC1\xC4" + rule(), axis);
    emit(bottom);

    TDrawBuffer hours = blankRow();
    hours.moveChar(0, ' ', axis, kBarsColumn);
    for (int h = 0; h < kHoursPerDay; ++h)
        hours.moveStr(kBarsColumn + h * kColumnWidth, uisupport::twoDigits(h) + " ", axis);
    emit(hours);
}

}  // namespace stats
