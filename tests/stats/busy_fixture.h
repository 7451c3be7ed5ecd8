/*
 * Runs a program on an 80 by 25 screen in memory, so that tests can open busy-per-hour windows on
 * a temporary directory and read the chart back as text. A test writes the minutes first and then
 * opens a window, since a later write is not seen until the window reloads. The program owns the
 * windows; open() hands out plain pointers to them.
 */
#pragma once
// A headless program with busy-per-hour windows over one line directory.

#include <memory>

#include "stats/busychart.h"
#include "stats/busywindow.h"
#include "support/temp_dir.h"
#include "timelog_record.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"

// The program is built from the backend, so the backend must stay declared before it.
struct BusyFixture {
    tv::TMemoryBackend backend{tv::TPoint{80, 25}};
    tv::TProgram program{backend};
    TempDir dir;
    platform::LocalDateTime today = [] {
        platform::LocalDateTime d;
        d.year = 2024;
        d.month = 6;
        d.day = 15;
        return d;
    }();

    // A start date 10 days before today: 600 minutes are 100%.
    void writeMinutes(const std::map<int, uint16_t>& minutes) {
        // Ten days give each hour 10 * 60 = 600 minutes, so 300 read as 50%.
        dir.write("TIMELOG.BBS", timeLogRecord("06/05/24", minutes));
    }

    stats::TBusyWindow* open(uint16_t node, tv::TRect bounds) {
        auto window = std::make_unique<stats::TBusyWindow>(bounds, stats::evFindBphWindow,
                                                           dir.path(), node, today);
        return static_cast<stats::TBusyWindow*>(program.insertWindow(std::move(window)));
    }
    stats::TBusyWindow* open(uint16_t node) { return open(node, program.deskTop()->getExtent()); }

    // Runs queued and scripted events until input runs dry.
    void pump() {
        // The limit ends the loop even if handling an event keeps queuing another.
        for (int i = 0; i < 100; ++i) {
            tv::TEvent event;
            program.getEvent(event);
            if (event.what == tv::evNothing) return;
            program.handleEvent(event);
        }
    }

    // The chart's rows as text, code page 437.
    std::vector<std::string> chartRows(const stats::TBusyChart& chart) {
        // Must come first: the rows are taken from the backend's screen, not from the chart.
        program.flushScreen();
        const tv::TPoint at = chart.makeGlobal({0, 0});
        std::vector<std::string> rows;
        for (int y = 0; y < chart.size.y; ++y)
            rows.push_back(backend.screen().rowText(at.y + y).substr(at.x, chart.size.x));
        return rows;
    }
};
