// The calls-per-day chart: stacked bars, the focus and its count, the rows per line, the
// recount when the calls change, and what small and large windows show.

#include "stats/callchart.h"

#include <gtest/gtest.h>

#include "call_fixture.h"
#include "logs/calldate.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"
#include "uisupport/commands.h"

namespace stats {
namespace {

using namespace tv;

std::string rule(int count) {
    return std::string(static_cast<size_t>(count), '\xC4');
}

struct ChartFixture {
    explicit ChartFixture(TPoint screen = {80, 25}) : backend(screen), program(backend) {}

    TCallChartWindow* open() {
        return static_cast<TCallChartWindow*>(program.insertWindow(
            std::make_unique<TCallChartWindow>(program.deskTop()->getExtent(), calls)));
    }
    // The chart's rows as text, code page 437.
    std::vector<std::string> rows(const TCallChart& chart) {
        program.flushScreen();
        const TPoint at = chart.makeGlobal({0, 0});
        std::vector<std::string> text;
        for (int y = 0; y < chart.size.y; ++y)
            text.push_back(backend.screen().rowText(at.y + y).substr(at.x, chart.size.x));
        return text;
    }
    uint8_t attrAt(const TCallChart& chart, int x, int y) {
        program.flushScreen();
        const TPoint at = chart.makeGlobal({x, y});
        return backend.cell(at.x, at.y).attr;
    }
    void press(TCallChart& chart, uint16_t key) {
        TEvent event = TEvent::key(key);
        chart.handleEvent(event);
    }

    TMemoryBackend backend;
    TProgram program;
    VectorCallSource calls;
};

// 20 Dec: the busiest day; 22 Dec, the last: two In and an Out on line 1, a BBS call on 2.
void addDecember(VectorCallSource& calls) {
    calls.add("20 Dec 26", 1, logs::lkMailOut, 8);
    calls.add("22 Dec 26", 1, logs::lkMailIn, 2);
    calls.add("22 Dec 26", 1, logs::lkMailOut);
    calls.add("22 Dec 26", 2, logs::lkBBSCall);
    calls.add("?? Xxx ??", 3, logs::lkMailIn);
}

// The column of a chart's bar i.
constexpr int bar(int i) {
    return 6 + 3 * i;
}

TEST(CallChart, StacksTheKindsOfEachDayAndPutsTheCountOnTheFocusedBar) {
    ChartFixture f;
    addDecember(f.calls);
    TCallChart& chart = *f.open()->chart;
    ASSERT_EQ(chart.size, (TPoint{78, 21}));
    ASSERT_EQ(chart.shownDays(), 24);  // 29 Nov to 22 Dec
    const std::vector<std::string> rows = f.rows(chart);

    EXPECT_EQ(rows[0], "Max \xC2\xC4 8 " + rule(69));
    // 22 Dec (bar 23): 4 of 8 calls fill 8 of the 16 rows, In at the bottom.
    const auto cellsOf = [&](int column) {
        std::string column2;
        for (int y = 1; y <= 16; ++y)
            column2 += rows[static_cast<size_t>(y)].substr(static_cast<size_t>(column), 2);
        return column2;
    };
    EXPECT_EQ(cellsOf(bar(23)), std::string(14, ' ') + "4 " + std::string(4, '\xB1') +
                                    std::string(4, '\xB2') + std::string(8, '\xDB'));
    EXPECT_EQ(cellsOf(bar(21)), std::string(32, '\xB2'));  // 20 Dec: 8 Out, every row
    EXPECT_EQ(cellsOf(bar(22)), std::string(32, ' '));
    EXPECT_EQ(rows[1].substr(0, 6), "    \xB3 ");
    EXPECT_EQ(rows[17], "  0 \xC1\xC4" + rule(72));
    EXPECT_EQ(rows[18].substr(0, 15), "      29 30 01 ");
    EXPECT_EQ(rows[18].substr(bar(23)), "22 ");
    EXPECT_EQ(rows[19], std::string(12, ' ') + "Dec 26" + std::string(50, ' ') + "all lines ");
    EXPECT_EQ(rows[20].substr(0, 76),
              "Tue 22 Dec 2026: 4 calls  \xDB In 2  \xB2 Out 1  \xB1 BBS 1  \xB0 ? 0   1 "
              "without a date");
    // The focused day's bar and count stand out from the others.
    EXPECT_NE(f.attrAt(chart, bar(23), 16), f.attrAt(chart, bar(21), 16));
    EXPECT_EQ(f.attrAt(chart, bar(23), 8), f.attrAt(chart, bar(23), 16));
}

TEST(CallChart, ArrowsMoveTheFocusAndTheDaysFollowIt) {
    ChartFixture f;
    addDecember(f.calls);
    f.calls.add("10 Nov 26", 1, logs::lkMailIn);
    TCallChart& chart = *f.open()->chart;
    const int64_t dec22 = logs::dayNumberOf({2026, 12, 22});
    EXPECT_EQ(chart.focusedDay(), dec22);

    f.press(chart, kbLeft);
    EXPECT_EQ(chart.focusedDay(), dec22 - 1);
    std::vector<std::string> rows = f.rows(chart);
    EXPECT_EQ(rows[20].substr(0, 24), "Mon 21 Dec 2026: 0 calls");
    EXPECT_EQ(rows[16].substr(bar(22), 2), "0 ");  // no bar: the count on the axis
    f.press(chart, kbRight);
    f.press(chart, kbRight);  // the last day is as far as it goes
    EXPECT_EQ(chart.focusedDay(), dec22);

    f.press(chart, kbHome);  // the first day, 10 Nov: the days shown start there
    const int64_t nov10 = logs::dayNumberOf({2026, 11, 10});
    EXPECT_EQ(chart.focusedDay(), nov10);
    EXPECT_EQ(chart.lastShownDay(), nov10 + 23);
    rows = f.rows(chart);
    EXPECT_EQ(rows[18].substr(6, 6), "10 11 ");
    EXPECT_EQ(rows[19].substr(6, 6), "Nov 26");
    f.press(chart, kbPgDn);
    EXPECT_EQ(chart.focusedDay(), nov10 + 24);
    EXPECT_EQ(chart.lastShownDay(), nov10 + 24);
    f.press(chart, kbEnd);
    EXPECT_EQ(chart.focusedDay(), dec22);
    EXPECT_EQ(chart.lastShownDay(), dec22);
    f.press(chart, kbPgUp);
    EXPECT_EQ(chart.focusedDay(), dec22 - 24);
    // Narrowed to 10 days, the chart still shows the focus: as its last day.
    TRect narrow = chart.getBounds();
    narrow.b.x = narrow.a.x + 36;
    chart.changeBounds(narrow);
    EXPECT_EQ(chart.shownDays(), 10);
    EXPECT_EQ(chart.lastShownDay(), dec22 - 24 + 9);
}

TEST(CallChart, LShowsARowOfBarsPerLineOnOneScale) {
    ChartFixture f;
    addDecember(f.calls);
    TCallChart& chart = *f.open()->chart;
    f.press(chart, 0x264C);  // L
    EXPECT_TRUE(chart.perLine());
    const std::vector<std::string> rows = f.rows(chart);
    // Lines 1 and 2 (line 3 has only a call without a date): 8 rows each.
    EXPECT_EQ(rows[8].substr(0, 6), "  1 \xB3 ");
    EXPECT_EQ(rows[16].substr(0, 6), "  2 \xB3 ");
    EXPECT_EQ(rows[1].substr(bar(21), 2), "\xB2\xB2");  // line 1's 8 calls fill its rows
    EXPECT_EQ(rows[5].substr(bar(23), 2), "3 ");        // 3 of 8: 3 rows, the count above
    EXPECT_EQ(rows[6].substr(bar(23), 2), "\xB2\xB2");
    EXPECT_EQ(rows[8].substr(bar(23), 2), "\xDB\xDB");
    EXPECT_EQ(rows[16].substr(bar(23), 2), "\xB1\xB1");  // line 2: one BBS call, one row
    EXPECT_EQ(rows[15].substr(bar(23), 2), "1 ");
    EXPECT_EQ(rows[19].substr(69), "per line ");
    f.press(chart, 0x266C);  // l
    EXPECT_FALSE(chart.perLine());

    // Four lines on a chart of three bar rows: the first three, and it says so.
    ChartFixture small({40, 12});
    addDecember(small.calls);
    small.calls.add("22 Dec 26", 3, logs::lkMailIn);
    small.calls.add("22 Dec 26", 4, logs::lkMailIn);
    TCallChart& low = *small.open()->chart;
    small.press(low, 0x264C);
    const std::vector<std::string> lowRows = small.rows(low);
    EXPECT_EQ(lowRows[3].substr(0, 6), "  3 \xB3 ");
    EXPECT_EQ(lowRows[6].substr(25), "3 of 4 lines ");
}

TEST(CallChart, CountsAgainWhenToldTheCallsChangedAndFollowsTheNewestDay) {
    ChartFixture f;
    addDecember(f.calls);
    TCallChartWindow* window = f.open();
    TCallChart& chart = *window->chart;
    const int64_t dec22 = logs::dayNumberOf({2026, 12, 22});

    f.calls.add("23 Dec 26", 2, logs::lkMailIn);
    EXPECT_EQ(chart.focusedDay(), dec22);  // nothing counted before it is told
    message(f.program.deskTop(), evBroadcast, uisupport::cmCallsChanged, nullptr);
    EXPECT_EQ(chart.focusedDay(), dec22 + 1);  // it was on the newest day: it follows
    EXPECT_EQ(chart.lastShownDay(), dec22 + 1);

    f.press(chart, kbLeft);
    f.calls.add("24 Dec 26", 2, logs::lkMailIn);
    message(f.program.deskTop(), evBroadcast, uisupport::cmCallsChanged, nullptr);
    EXPECT_EQ(chart.focusedDay(), dec22);  // elsewhere it stays

    f.calls.entries.clear();  // the logs read again, and gone
    message(f.program.deskTop(), evBroadcast, uisupport::cmCallsChanged, nullptr);
    EXPECT_FALSE(chart.focusedDay());
    const std::vector<std::string> rows = f.rows(chart);
    EXPECT_EQ(rows[0], "Max \xC2\xC4 0 " + rule(69));
    EXPECT_EQ(rows[18], std::string(78, ' '));  // no days to name
    EXPECT_EQ(rows[20].substr(0, 36), "No calls to count: F3 reads the logs");
    EXPECT_EQ(message(f.program.deskTop(), evFindCallChart, 0, nullptr), window);
}

TEST(CallChart, FitsSmallAndLargeScreens) {
    struct Case {
        TPoint screen;
        int days;
        std::string info;
    };
    const Case cases[] = {
        {{40, 12},
         10,
         "22 Dec 26: 4  \xDB"
         "2 \xB2"
         "1 \xB1"
         "1 \xB0"
         "0"},
        {{132, 50}, 41, "Tue 22 Dec 2026: 4 calls"},
    };
    for (const Case& c : cases) {
        ChartFixture f(c.screen);
        addDecember(f.calls);
        TCallChart& chart = *f.open()->chart;
        EXPECT_EQ(chart.shownDays(), c.days);
        const std::vector<std::string> rows = f.rows(chart);
        ASSERT_EQ(static_cast<int>(rows.size()), c.screen.y - 4);
        EXPECT_EQ(rows.back().substr(0, c.info.size()), c.info) << c.screen.x;
        EXPECT_EQ(rows[rows.size() - 3].substr(bar(c.days - 1), 2), "22") << c.screen.x;
        // The busiest day reaches the first bar row.
        EXPECT_EQ(rows[1].substr(bar(c.days - 3), 2), "\xB2\xB2") << c.screen.x;
    }
}

}  // namespace
}  // namespace stats
