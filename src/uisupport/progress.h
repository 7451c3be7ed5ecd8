#pragma once
// A small window with a bar that shows how far a long operation has come.

#include <cstdint>
#include <functional>
#include <string>

#include "tv/windows/window.h"

namespace uisupport {

class TProgressBar : public tv::TView {
  public:
    TProgressBar(const tv::TRect& bounds, int64_t total);
    void draw() override;
    // Cells of the first row shown as full blocks for the current value.
    int filledCells() const;

    int64_t total;  // 0 counts as 1
    int64_t value = 0;
};

class TProgressWindow : public tv::TWindow {
  public:
    // The shortest time between two redraws of the screen.
    static constexpr int32_t kRedrawIntervalMs = 50;

    TProgressWindow(const std::string& title, int64_t total);
    // Stores the value; the screen is updated at most every kRedrawIntervalMs,
    // and always when the bar changes to full. Each update first runs the program's
    // idle processing, so a caller that reports its progress often keeps the clock
    // and the other windows going while it waits.
    void SetProgress(int64_t value);
    // Whether the user pressed Esc (or the program is asked to end) since the last
    // look; other input waits for the event loop.
    bool escapePressed();

    TProgressBar* bar = nullptr;
    // The millisecond clock the redraw throttle uses.
    std::function<int32_t()> clock;

  private:
    int32_t lastFlush_ = 0;
    bool flushed_ = false;
};

}  // namespace uisupport
