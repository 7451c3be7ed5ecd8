#include "stats/callchart.h"

#include <algorithm>

#include "logs/calldate.h"
#include "logs/dates.h"
#include "platform/calendar.h"
#include "stats/chartparts.h"
#include "tv/core/keys.h"
#include "tv/text/drawbuffer.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/numbers.h"

namespace stats {

using namespace tv;
using namespace chart;

namespace {

// The focused day's bar and labels: the window's selected text colour.
constexpr uint8_t kFocusColor = 7;
// Top axis, zero axis, day numbers, months and the focused day's line around the bars.
constexpr int kFrameRows = 5;
constexpr uint16_t kToggleKeys[] = {0x266C, 0x264C};  // l, L

// Each kind's part of a bar, bottom up: In, Out, BBS, ?.
constexpr char kKindShade[kKindSlots] = {'\xDB', '\xB2', '\xB1', '\xB0'};
constexpr const char* kKindName[kKindSlots] = {"In", "Out", "BBS", "?"};

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string monthName(int month) {
    return std::string(logs::kMonthTable.substr(static_cast<size_t>(month - 1) * 3, 3));
}

// "Tue 22 Dec 2026: 7 calls  █ In 3  ▓ Out 2  ▒ BBS 2  ░ ? 0", or where that does not fit
// "22 Dec 26: 7  █3 ▓2 ▒2 ░0".
std::string focusLine(int64_t day, const KindCounts& counts, int width) {
    const logs::CallDate d = logs::callDateOfDay(day);
    const std::string date = uisupport::twoDigits(d.day) + " " + monthName(d.month) + " ";
    const uint32_t total = totalOf(counts);
    std::string full = kWeekdays[platform::weekdayOf(d.year, d.month, d.day)] + (" " + date) +
                       std::to_string(d.year) + ": " + std::to_string(total) +
                       (total == 1 ? " call  " : " calls ");
    std::string compact = date + logs::yearYY(d.year) + ": " + std::to_string(total) + " ";
    for (int k = 0; k < kKindSlots; ++k) {
        const std::string n = std::to_string(counts[static_cast<size_t>(k)]);
        full += std::string(" ") + kKindShade[k] + " " + kKindName[k] + " " + n + " ";
        compact += std::string(" ") + kKindShade[k] + n;
    }
    return static_cast<int>(full.size()) <= width ? full : compact;
}

}  // namespace

TCallChart::TCallChart(const TRect& bounds, const CallSource& source)
    : TView(bounds), source_(source) {
    growMode = gfGrowHiX | gfGrowHiY;
    options |= ofSelectable;
    helpCtx = uisupport::hcCallChart;
    recount();
}

int TCallChart::shownDays() const {
    return std::max(1, (size.x - kBarsColumn) / kColumnWidth);
}

void TCallChart::recount() {
    const std::optional<int64_t> oldLast = counts_.lastDay();
    counts_ = CallsPerDay::of(source_);
    const std::optional<int64_t> first = counts_.firstDay();
    const std::optional<int64_t> last = counts_.lastDay();
    if (!last) {
        focus_.reset();
    } else if (!focus_ || focus_ == oldLast) {
        // Like tail -f: a focus on the newest day stays on the newest.
        focus_ = last;
        lastShown_ = *last;
    } else {
        focus_ = std::clamp(*focus_, *first, *last);
    }
    keepFocusShown();
    drawView();
}

void TCallChart::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    keepFocusShown();
}

void TCallChart::keepFocusShown() {
    if (!focus_) return;
    const int64_t days = shownDays();
    if (*focus_ > lastShown_) lastShown_ = *focus_;
    if (*focus_ <= lastShown_ - days) lastShown_ = *focus_ + days - 1;
    // No empty days beyond the last call while older ones would fit.
    lastShown_ = std::min(lastShown_, std::max(*counts_.lastDay(), *focus_));
}

void TCallChart::moveFocus(int64_t day) {
    if (!focus_) return;
    focus_ = std::clamp(day, *counts_.firstDay(), *counts_.lastDay());
    keepFocusShown();
    drawView();
}

void TCallChart::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evKeyDown) return;
    const uint16_t key = event.keyDown.keyCode;
    const int64_t page = shownDays();
    const int64_t at = focus_.value_or(0);
    if (key == kbLeft) {
        moveFocus(at - 1);
    } else if (key == kbRight) {
        moveFocus(at + 1);
    } else if (key == kbPgUp) {
        moveFocus(at - page);
    } else if (key == kbPgDn) {
        moveFocus(at + page);
    } else if (key == kbHome) {
        moveFocus(counts_.firstDay().value_or(0));
    } else if (key == kbEnd) {
        moveFocus(counts_.lastDay().value_or(0));
    } else if (std::find(std::begin(kToggleKeys), std::end(kToggleKeys), key) !=
               std::end(kToggleKeys)) {
        perLine_ = !perLine_;
        drawView();
    } else {
        return;
    }
    clearEvent(event);
}

std::vector<TCallChart::Band> TCallChart::bands() const {
    const int rows = std::max(size.y - kFrameRows, 0);
    if (!perLine_) return {{kAllLines, 1, rows}};
    const std::vector<int> lines = counts_.lines();
    const int count = std::min(static_cast<int>(lines.size()), rows);
    std::vector<Band> result;
    int top = 1;
    for (int i = 0; i < count; ++i) {
        // The rows left over go to the first lines, one each.
        const int height = rows / count + (i < rows % count ? 1 : 0);
        result.push_back({lines[static_cast<size_t>(i)], top, height});
        top += height;
    }
    return result;
}

void TCallChart::drawBand(const Band& band, bool first, uint32_t max, int64_t firstDay) {
    const uint8_t axis = mapColor(kAxisColor);
    const uint8_t bar = mapColor(kBarColor);
    const uint8_t focus = mapColor(kFocusColor);
    const int width = std::max(size.x, 0);
    std::vector<TDrawBuffer> rows(static_cast<size_t>(band.height), TDrawBuffer(width));
    for (int y = 0; y < band.height; ++y) {
        TDrawBuffer& line = rows[static_cast<size_t>(y)];
        line.moveChar(0, ' ', bar, width);
        // The line's number at the bottom of its bars.
        const bool label = band.line != kAllLines && y == band.height - 1;
        drawBarAxis(line, axis, label ? std::to_string(band.line) : std::string());
    }
    std::optional<std::pair<int, std::string>> count;  // row and text on the focused bar
    for (int i = 0; i < shownDays(); ++i) {
        const int64_t day = firstDay + i;
        const KindCounts kinds = counts_.on(day, band.line);
        const uint32_t total = totalOf(kinds);
        // A day with calls shows at least one row.
        const int height = total == 0 ? 0 : std::max(1, scaled(total, max, band.height));
        const bool focused = focus_ == day;
        uint32_t below = 0;
        int row = 0;  // from the bottom
        for (int k = 0; k < kKindSlots; ++k) {
            below += kinds[static_cast<size_t>(k)];
            const int top = total == 0 ? 0 : scaled(below, total, height);
            for (; row < top; ++row)
                rows[static_cast<size_t>(band.height - 1 - row)].moveStr(
                    barColumn(i), std::string(2, kKindShade[k]), focused ? focus : bar);
        }
        if (focused) {
            // Above the bar; over its top where the bar fills its rows, except in the first
            // band, whose row above is the top axis (draw writes it there).
            int y = band.height - 1 - height;
            if (y < 0 && !first) y = 0;
            count.emplace(y, std::to_string(total));
        }
    }
    for (int y = 0; y < band.height; ++y) {
        TDrawBuffer& line = rows[static_cast<size_t>(y)];
        if (count && count->first == y)
            line.moveStr(barColumn(static_cast<int>(*focus_ - firstDay)), count->second, focus);
        writeLine(0, band.top + y, width, 1, line);
    }
}

void TCallChart::draw() {
    const int width = std::max(size.x, 0);
    const uint8_t axis = mapColor(kAxisColor);
    const uint8_t bar = mapColor(kBarColor);
    const uint8_t focus = mapColor(kFocusColor);
    const int days = shownDays();
    const int64_t firstDay = lastShown_ - days + 1;
    const int ruleCells = days * kColumnWidth;
    const std::vector<Band> drawn = bands();

    uint32_t max = 0;
    for (const Band& band : drawn)
        max = std::max(max, counts_.busiest(firstDay, lastShown_, band.line));

    auto blank = [&] {
        TDrawBuffer line(width);
        line.moveChar(0, ' ', bar, width);
        return line;
    };
    auto put = [&](int y, const TDrawBuffer& line) {
        if (y < size.y) writeLine(0, y, width, 1, line);
    };

    TDrawBuffer top = blank();
    drawTopAxis(top, ruleCells, " " + std::to_string(max) + " ", axis);
    // A full focused bar of the first band carries its count over the top axis.
    if (focus_ && !drawn.empty()) {
        const Band& band = drawn.front();
        const uint32_t total = totalOf(counts_.on(*focus_, band.line));
        const int height = total == 0 ? 0 : std::max(1, scaled(total, max, band.height));
        if (height >= band.height && band.height > 0)
            top.moveStr(barColumn(static_cast<int>(*focus_ - firstDay)), std::to_string(total),
                        focus);
    }
    put(0, top);
    for (size_t b = 0; b < drawn.size(); ++b)
        drawBand(drawn[b], b == 0, max, firstDay);
    int y = 1 + std::max(size.y - kFrameRows, 0);
    // Rows the bands leave (more lines than rows, or none): blank.
    for (int r = drawn.empty() ? 1 : drawn.back().top + drawn.back().height; r < y; ++r) {
        TDrawBuffer line = blank();
        drawBarAxis(line, axis);
        put(r, line);
    }

    TDrawBuffer zero = blank();
    drawZeroAxis(zero, ruleCells, axis);
    put(y++, zero);

    TDrawBuffer dayNumbers = blank();
    TDrawBuffer months = blank();
    // Without calls there are no days to name.
    const int named = focus_ ? days : 0;
    int monthsEnd = width;  // where the month label right of this one starts
    int monthsRight = 0;    // where the rightmost one ends
    for (int i = named - 1; i >= 0; --i) {
        const logs::CallDate d = logs::callDateOfDay(firstDay + i);
        const uint8_t attr = focus_ == firstDay + i ? focus : axis;
        dayNumbers.moveStr(barColumn(i), uisupport::twoDigits(d.day), attr);
        const std::string month = monthName(d.month) + " " + logs::yearYY(d.year);
        // Each month under its first day, the first bar's month where the next leaves room.
        if ((i == 0 || d.day == 1) && barColumn(i) + static_cast<int>(month.size()) < monthsEnd) {
            months.moveStr(barColumn(i), month, axis);
            if (monthsEnd == width) monthsRight = barColumn(i) + static_cast<int>(month.size());
            monthsEnd = barColumn(i);
        }
    }
    // What the rows are, at the right end where the months leave room.
    // Per line, a chart too low for every line says how many it shows.
    const size_t lines = counts_.lines().size();
    std::string mode = perLine_ ? "per line" : "all lines";
    if (perLine_ && drawn.size() < lines)
        mode = std::to_string(drawn.size()) + " of " + std::to_string(lines) + " lines";
    const int modeColumn = width - static_cast<int>(mode.size()) - 1;
    if (modeColumn > monthsRight) months.moveStr(modeColumn, mode, axis);
    put(y++, dayNumbers);
    put(y++, months);

    TDrawBuffer info = blank();
    std::string text;
    if (focus_) {
        text = focusLine(*focus_, counts_.on(*focus_, kAllLines), width);
    } else {
        text = "No calls to count: F3 reads the logs";
    }
    if (counts_.undated() > 0) {
        const std::string undated = "  " + std::to_string(counts_.undated()) + " without a date";
        if (static_cast<int>(text.size() + undated.size()) <= width) text += undated;
    }
    info.moveStr(0, text, axis);
    put(y, info);
}

// --- TCallChartWindow --------------------------------------------------------------------

TCallChartWindow::TCallChartWindow(const TRect& bounds, const CallSource& source)
    : TNodeWindow(bounds, "Calls per day") {
    options |= ofTileable;
    eventMask = 0xFFFF;
    TRect interior = getExtent();
    interior.grow(-1, -1).intersect(getExtent());
    chart = insert(std::make_unique<TCallChart>(interior, source));
}

void TCallChartWindow::handleEvent(TEvent& event) {
    TNodeWindow::handleEvent(event);
    if (event.what == evFindCallChart) {
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == uisupport::cmCallsChanged) {
        chart->recount();
    }
}

const uisupport::HelpPage& callChartPage() {
    static const uisupport::HelpPage page{
        uisupport::hcCallChart,
        uisupport::hcCallChart,
        "Calls per day",
        "A bar per day for the last days of the list of calls, stacked by kind (In, Out, BBS, "
        "?), for all lines together or one row per line, with the focused day's count on its "
        "bar and the day named below. It counts the calls the list's filter passes and follows "
        "the list as it changes.",
        uisupport::nodeWindowKeys({
            {"Left, Right", "The day before or after the focused one.", "Day", 0, 0, "\x1B\x1A"},
            {"PgUp, PgDn", "The days one width earlier or later."},
            {"Home, End", "The first and the last day of the list."},
            {"L", "Switches between all lines together and a row per line.", "All lines/Per line"},
        }),
        "The list of calls (F3), read from the McMail, RemoteAccess and binkd logs that MCMLOG, "
        "RALOG and BINKDLOG in LOGLENS.CFG name."};
    return page;
}

}  // namespace stats
