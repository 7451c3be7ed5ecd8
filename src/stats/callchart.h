#pragma once
// Calls per day as a bar chart in the style of busy per hour: a bar per day for the last
// days the call list holds, as many as the width takes, stacked by kind (In, Out, BBS, ?),
// for all lines together or one row of bars per line. Left and Right move the focus, whose
// day's count stands on its bar; L switches between all lines and a row per line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/callsperday.h"
#include "tv/core/view.h"
#include "uisupport/keytable.h"
#include "uisupport/nodewindow.h"

namespace stats {

// Sent to the desktop: the calls-per-day window answers.
inline constexpr uint16_t evFindCallChart = 0x303;

class TCallChart : public tv::TView {
  public:
    // The source must outlive the chart.
    TCallChart(const tv::TRect& bounds, const CallSource& source);
    void draw() override;
    // A narrower chart keeps the focus in sight.
    void changeBounds(const tv::TRect& bounds) override;
    // Left, Right, Home, End, PgUp, PgDn move the focus; L switches the rows.
    void handleEvent(tv::TEvent& event) override;
    // Counts the source's calls again. A focus on the last day follows a newer last day.
    void recount();

    const CallsPerDay& counts() const { return counts_; }
    std::optional<int64_t> focusedDay() const { return focus_; }
    bool perLine() const { return perLine_; }
    // The days the width shows, focus included, the last one first.
    int shownDays() const;
    int64_t lastShownDay() const { return lastShown_; }

  private:
    struct Band {
        int line;    // kAllLines, or a line
        int top;     // first row
        int height;  // rows
    };
    std::vector<Band> bands() const;
    void moveFocus(int64_t day);
    // lastShown_ so that the focus is in sight.
    void keepFocusShown();
    void drawBand(const Band& band, bool first, uint32_t max, int64_t firstDay);

    const CallSource& source_;
    CallsPerDay counts_;
    std::optional<int64_t> focus_;
    int64_t lastShown_ = 0;
    bool perLine_ = false;
};

class TCallChartWindow : public uisupport::TNodeWindow {
  public:
    TCallChartWindow(const tv::TRect& bounds, const CallSource& source);
    // Esc or a right click closes; cmCallsChanged counts again; evFindCallChart answers.
    void handleEvent(tv::TEvent& event) override;

    TCallChart* chart = nullptr;
};

// The window's keys: its help, its status line and its part of the manual.
const uisupport::HelpPage& callChartPage();

}  // namespace stats
