// Redrawing the whole screen: an 80x25 desktop with menu bar, status line and ten
// windows with content, rendered into the in-memory backend. The terminal backend's
// own diff writing is not part of this.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tv/backends/memorybackend.h"
#include "tv/controls/listviewer.h"
#include "tv/controls/scrollbar.h"
#include "tv/controls/statictext.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/menus/menu.h"
#include "tv/menus/statusline.h"
#include "tv/windows/desktop.h"
#include "tv/windows/window.h"

namespace {

using namespace tv;

// Times full repaints of a desktop in two window arrangements, and a flush that has nothing to do.
// Each benchmark builds its own Desk, whose constructor fills the program, arranges the windows
// and flushes once, so the timed loops start from a finished screen. redrawAll then pairs redraw()
// with flushScreen() in every pass, while the idle benchmark calls flushScreen() alone.
enum class Layout { tiled, cascaded };

// Ten windows: even ones with a list box and its scroll bar, odd ones with wrapped text.
struct Desk {
    // Must stay ahead of program, which is constructed with it: members are built in this order
    // and destroyed in reverse.
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};

    explicit Desk(Layout layout) {
        const TRect extent = program.getExtent();
        program.setMenuBar(std::make_unique<TMenuBar>(
            TRect(0, 0, extent.b.x, 1),
            makeMenu({subMenu("~F~ile", kbAltF,
                              {menuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt+X")}),
                      subMenu("~W~indow", kbAltW, {menuItem("~T~ile", cmTile, kbNoKey)})})));
        program.setStatusLine(std::make_unique<TStatusLine>(
            TRect(0, extent.b.y - 1, extent.b.x, extent.b.y),
            std::vector<TStatusDef>{
                {0, 0xFFFF, {{"~Alt+X~ Exit", kbAltX, cmQuit}, {"~F10~ Menu", kbF10, cmMenu}}}}));
        for (int i = 0; i < 10; ++i) {
            // Each window is 40x12 and sits two columns right of and one row below the last; the
            // tenth spans columns 18 to 57 and rows 9 to 20, still on the screen.
            auto w = std::make_unique<TWindow>(TRect(i * 2, i, 40 + i * 2, 12 + i),
                                               "Window " + std::to_string(i + 1), i + 1);
            w->options |= ofTileable;
            TRect inner = w->getExtent();
            // Takes one cell off every side for the frame, leaving 38x10 for the content.
            inner.grow(-1, -1);
            if (i % 2 == 0) {
                TScrollBar* bar = w->standardScrollBar(sbVertical | sbHandleKeyboard);
                auto* list = w->insert(std::make_unique<TListBox>(inner, 1, bar));
                // Lets the list follow the window's right and lower edges when tiling or cascading
                // resizes it.
                list->growMode = gfGrowHiX | gfGrowHiY;
                std::vector<std::string> items;
                for (int n = 0; n < 200; ++n)
                    items.push_back("Entry " + std::to_string(n) + " of window " +
                                    std::to_string(i));
                list->newList(std::move(items));
            } else {
                // The "\x03" is a literal of its own because a hex escape takes in every hex digit
                // after it, and the "Ce" of "Centred" would be read as part of the number.
                auto* text = w->insert(std::make_unique<TStaticText>(
                    inner,
                    "\x03"
                    "Centred heading\nThe quick brown fox jumps over the lazy dog; "
                    "the text wraps at word boundaries to the width of the window, line after "
                    "line, "
                    "until the window is full of words to draw."));
                text->growMode = gfGrowHiX | gfGrowHiY;
            }
            program.insertWindow(std::move(w));
        }
        // Arranged only now that all ten windows are inserted, so that each gets its place.
        TDeskTop& desk = *program.deskTop();
        if (layout == Layout::tiled)
            desk.tile(desk.getExtent());
        else
            desk.cascade(desk.getExtent());
        // Draws the first screen outside the timed loops and leaves nothing pending for the idle
        // benchmark.
        program.flushScreen();
    }
};

void redrawAll(benchmark::State& state, Layout layout) {
    Desk desk(layout);
    for (auto _ : state) {
        desk.program.redraw();
        desk.program.flushScreen();
        benchmark::DoNotOptimize(desk.backend.screen().at(79, 24));
    }
    state.SetItemsProcessed(state.iterations());
    // The inverted rate is the time of one redraw: 1000 redraws in 0.5 s are 2000 per second,
    // shown as 500u.
    state.counters["us_per_redraw"] = benchmark::Counter(
        static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    if (!desk.backend.contains("Window 10")) state.SkipWithError("the desktop did not draw");
}

void BM_RedrawTenTiledWindows(benchmark::State& state) {
    redrawAll(state, Layout::tiled);
}
void BM_RedrawTenCascadedWindows(benchmark::State& state) {
    redrawAll(state, Layout::cascaded);
}

// An idle pass: nothing changed, so nothing is rendered or handed to the backend.
void BM_IdleFlush(benchmark::State& state) {
    Desk desk(Layout::cascaded);
    // Read after the constructor's own flush, so the counter reports only what the loop caused.
    const int flushesBefore = desk.backend.flushCount;
    for (auto _ : state)
        desk.program.flushScreen();
    state.counters["backend_flushes"] = desk.backend.flushCount - flushesBefore;
}

}  // namespace

BENCHMARK(BM_RedrawTenTiledWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawTenCascadedWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFlush)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
