/*
 * Shows the progress of a long operation whose caller never returns to the event loop while it
 * runs. The caller reports through SetProgress, which redraws the bar, throttles the screen
 * updates and runs the idle work, and it polls escapePressed to learn whether to stop.
 */
#include "uisupport/progress.h"

#include "platform/clock.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"

namespace uisupport {

using namespace tv;

// A total of 0 would be a division by zero in filledCells. A negative one is not allowed, as
// std::clamp needs its bounds in order.
TProgressBar::TProgressBar(const TRect& bounds, int64_t aTotal)
    : TView(bounds), total(aTotal == 0 ? 1 : aTotal) {
    growMode = gfGrowHiX | gfGrowHiY;
}

int TProgressBar::filledCells() const {
    // Adding half the divisor rounds to the nearest cell: with 10 cells and a total of 3, value 1
    // gives 23 / 6 = 3 and value 2 gives 43 / 6 = 7.
    const int64_t width = size.x;
    const int64_t v = std::clamp<int64_t>(value, 0, total);
    return static_cast<int>((v * width * 2 + total) / (2 * total));  // rounded
}

void TProgressBar::draw() {
    TDrawBuffer b(size.x);
    const int filled = filledCells();
    const uint8_t color = mapColor(6);
    b.moveChar(0, 0xB0, color, size.x);
    b.moveChar(0, 0xDB, color, filled);
    writeLine(0, 0, size.x, 1, b);
    TDrawBuffer blank(size.x);
    blank.moveChar(0, ' ', mapColor(1), size.x);
    if (size.y > 1) writeLine(0, 1, size.x, size.y - 1, blank);
}

TProgressWindow::TProgressWindow(const std::string& title, int64_t total)
    : TWindow(TRect(1, 1, 50, 4), title, wnNoNumber), clock(&platform::msCount) {
    flags = 0;
    options |= ofCentered;
    palette = TWindowPalette::gray;
    TRect inner = getExtent();
    inner.grow(-1, -1);
    bar = insert(std::make_unique<TProgressBar>(inner, total));
}

void TProgressWindow::SetProgress(int64_t value) {
    const int before = bar->filledCells();
    bar->value = value;
    const int after = bar->filledCells();
    if (after != before || !flushed_) bar->drawView();
    const int32_t now = clock();
    const bool due = !flushed_ || now - lastFlush_ >= kRedrawIntervalMs;
    // True only on the step that fills the bar, so the full bar shows even within the 50 ms, and
    // repeated full values do not flush again.
    const bool nowFull = after != before && after >= bar->size.x;
    if (!due && !nowFull) return;
    if (TProgram* program = programOf(this)) {
        // The caller waits for the operation instead of the event loop: the idle
        // processing (clock, line windows) must go on from here.
        program->idle();
        program->flushScreen();
    }
    lastFlush_ = now;
    flushed_ = true;
}

bool TProgressWindow::escapePressed() {
    TProgram* program = programOf(this);
    if (program == nullptr) return false;
    bool escape = false;
    TEvent event;
    // Empties the backend's events without waiting; those other than Esc are handed to the program
    // for later. Several Esc presses count as one.
    while (program->backend().waitEvent(event, 0)) {
        if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc)
            escape = true;
        else
            program->putEvent(event);
    }
    return escape || program->quitRequested();
}

}  // namespace uisupport
