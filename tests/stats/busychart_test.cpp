// The busy-per-hour chart: bars scaled to the busiest hour, axes and labels, and
// what is left of it in small views.

#include <gtest/gtest.h>

#include "busy_fixture.h"

namespace stats {
namespace {

constexpr char kBlock = '\xDB';

// A horizontal line of the given length in code page 437.
std::string rule(int count) {
    return std::string(static_cast<size_t>(count), '\xC4');
}

const std::string kHourLabels =
    "      00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 ";

// The rows holding hour h's blocks.
std::vector<int> barRows(const std::vector<std::string>& rows, int hour) {
    std::vector<int> found;
    // Six columns belong to the axis, then each hour takes three: two blocks and a blank. Hour 14
    // starts at 6 + 42 = 48.
    const size_t column = 6 + static_cast<size_t>(hour) * 3;
    for (size_t y = 0; y < rows.size(); ++y)
        if (rows[y].size() > column + 1 && rows[y][column] == kBlock &&
            rows[y][column + 1] == kBlock)
            found.push_back(static_cast<int>(y));
    return found;
}

// Both ends are included, so span(1, 18) has 18 rows; a last below first gives none.
std::vector<int> span(int first, int last) {
    std::vector<int> rows;
    for (int y = first; y <= last; ++y)
        rows.push_back(y);
    return rows;
}

TEST(BusyChart, BarsOnAFullScreenChartOfSeventeenRows) {
    BusyFixture f;
    // 50%, 25% (8.5 rows, a half rounds up), 2% (0.68: one row), 1% (0.34: none).
    f.writeMinutes({{14, 300}, {3, 150}, {7, 12}, {5, 6}});
    const TBusyWindow* window = f.open(1);
    // The width fits exactly: 6 axis columns and 24 hours of 3 make 78.
    ASSERT_EQ(window->chart->size, (tv::TPoint{78, 21}));
    EXPECT_EQ(window->chart->Hours[14], 50);
    const std::vector<std::string> rows = f.chartRows(*window->chart);

    // The text before the line takes 11 characters, and 11 + 67 fills the 78 columns.
    EXPECT_EQ(rows[0], "Max \xC2\xC4 50% " + rule(67));
    EXPECT_EQ(rows[1].substr(0, 6), "    \xB3 ");
    EXPECT_EQ(rows[18].substr(0, 6), "    \xB3 ");
    EXPECT_EQ(rows[19], "  0 \xC1\xC4" + rule(72));
    EXPECT_EQ(rows[20], kHourLabels);

    EXPECT_EQ(barRows(rows, 14), span(1, 18));  // the busiest hour reaches row 1
    // Bars stand on row 18, which is filled in addition to the scaled height. Hour 3 has half the
    // maximum: 17 / 2 = 8.5 rounds to 9, so with row 18 it covers ten rows, 9 to 18. A height that
    // rounds to 0 leaves row 18 blank too, as hour 5 shows.
    EXPECT_EQ(barRows(rows, 3), span(9, 18));
    EXPECT_EQ(barRows(rows, 7), span(17, 18));
    EXPECT_EQ(barRows(rows, 5), std::vector<int>{});
    EXPECT_EQ(barRows(rows, 0), std::vector<int>{});
    EXPECT_EQ(rows[1][6 + 14 * 3 + 2], ' ');  // a blank between the columns
}

TEST(BusyChart, AllZeroShowsAxesAndLabelsWithoutBars) {
    BusyFixture f;  // no TIMELOG.BBS at all
    const TBusyWindow* window = f.open(1);
    const std::vector<std::string> rows = f.chartRows(*window->chart);
    // The maximum is 0 as well. "0%" is one character shorter than "50%", so the line is one
    // longer.
    EXPECT_EQ(rows[0], "Max \xC2\xC4 0% " + rule(68));
    for (size_t y = 1; y <= 18; ++y)
        EXPECT_EQ(rows[y], "    \xB3 " + std::string(72, ' ')) << y;
    EXPECT_EQ(rows[19], "  0 \xC1\xC4" + rule(72));
    EXPECT_EQ(rows[20], kHourLabels);
}

TEST(BusyChart, SmallViewsDrawWhatFits) {
    struct Case {
        tv::TPoint size;  // of the chart
        std::vector<std::string> rows;
    };
    // Rows are cut at the right edge: at width 18 the top line keeps 18 - 11 = 7 characters and
    // the zero axis 18 - 6 = 12. With less height the hour labels go first, then the zero axis;
    // the maximum stays to the last row.
    const std::vector<Case> cases = {
        // Three rows: no bars, axis and hour labels still.
        {{18, 3},
         {"Max \xC2\xC4 50% " + rule(7), "  0 \xC1\xC4" + rule(12), kHourLabels.substr(0, 18)}},
        {{10, 2}, {"Max \xC2\xC4 50%", "  0 \xC1\xC4" + rule(4)}},
        {{6, 1}, {"Max \xC2\xC4"}},
        {{0, 0}, {}},
    };
    for (const Case& c : cases) {
        BusyFixture f;
        f.writeMinutes({{14, 300}});
        TBusyChart* chart = f.open(1)->chart;
        // Resizes the chart alone, inside a window that keeps its size.
        chart->changeBounds(tv::TRect(tv::TPoint{1, 1}, tv::TPoint{1, 1} + c.size));
        EXPECT_EQ(f.chartRows(*chart), c.rows) << c.size.x << "x" << c.size.y;
    }
}

TEST(BusyChart, WindowTooSmallForItsFrameGetsAnEmptyChart) {
    BusyFixture f;
    // Taking a frame cell off each side of a width of 1 would give -1, so the chart's size has to
    // stop at 0. The windows are never inserted; building them is the whole test.
    for (const tv::TRect bounds :
         {tv::TRect(0, 0, 1, 1), tv::TRect(0, 0, 2, 5), tv::TRect(0, 0, 0, 0)}) {
        TBusyWindow window(bounds, evFindBphWindow, f.dir.path(), 1, f.today);
        EXPECT_GE(window.chart->size.x, 0);
        EXPECT_GE(window.chart->size.y, 0);
    }
}

}  // namespace
}  // namespace stats
