// The base of the per-line windows: Esc or a right click closing it through the event
// queue, and window commands left to the window they name.

#include <gtest/gtest.h>

#include <memory>

#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"
#include "uisupport/nodewindow.h"

namespace uisupport {
namespace {

using namespace tv;

// A headless program with line windows on its desktop.
struct NodeWindowFixture {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};

    TNodeWindow* open(int32_t node, TRect bounds) {
        auto window = std::make_unique<TNodeWindow>(bounds, "Line Window", "Line", node);
        return static_cast<TNodeWindow*>(program.insertWindow(std::move(window)));
    }
    TNodeWindow* open(int32_t node) { return open(node, program.deskTop()->getExtent()); }

    bool onDesktop(const TView* window) {
        return program.deskTop()->firstThat([&](TView* v) { return v == window; }) != nullptr;
    }

    // Runs queued and scripted events until input runs dry.
    void pump() {
        for (int i = 0; i < 100; ++i) {
            TEvent event;
            program.getEvent(event);
            if (event.what == evNothing) return;
            program.handleEvent(event);
        }
    }
};

TEST(NodeWindow, EscClosesAfterTheCurrentEvent) {
    NodeWindowFixture f;
    TNodeWindow* window = f.open(1);
    TEvent esc = TEvent::key(kbEsc);
    f.program.handleEvent(esc);
    EXPECT_EQ(esc.what, evNothing);
    EXPECT_TRUE(f.onDesktop(window));  // the close is queued
    f.pump();
    EXPECT_FALSE(f.onDesktop(window));
}

TEST(NodeWindow, RightClickClosesTheWindowItWasMadeIn) {
    NodeWindowFixture f;
    TNodeWindow* left = f.open(1, TRect(0, 0, 40, 23));
    TNodeWindow* right = f.open(2, TRect(40, 0, 80, 23));
    left->select();
    // Pressed in the right window, dragged, released outside it.
    const TPoint inRight = right->makeGlobal({10, 10});
    f.backend.pushEvent(TEvent::mouseAt(evMouseDown, inRight, mbRightButton));
    f.backend.pushEvent(TEvent::mouseAt(evMouseMove, inRight + TPoint{-30, 0}, mbRightButton));
    f.backend.pushEvent(TEvent::mouseAt(evMouseUp, inRight + TPoint{-30, 0}, 0));
    f.pump();
    EXPECT_FALSE(f.onDesktop(right));
    EXPECT_TRUE(f.onDesktop(left));
}

TEST(NodeWindow, UnselectedWindowLeavesWindowCommandsThatDoNotNameIt) {
    NodeWindowFixture f;
    TNodeWindow* line = f.open(1, TRect(0, 0, 40, 12));
    // The selected window takes neither zoom nor close.
    auto plain = std::make_unique<TWindow>(TRect(40, 0, 80, 12), "Plain", wnNoNumber);
    plain->flags = 0;
    f.program.insertWindow(std::move(plain));
    for (uint16_t command : {cmZoom, cmClose}) {
        TEvent event = TEvent::command(evCommand, command);
        f.program.handleEvent(event);
        f.pump();
    }
    ASSERT_TRUE(f.onDesktop(line));
    EXPECT_EQ(line->getBounds(), TRect(0, 0, 40, 12));
}

}  // namespace
}  // namespace uisupport
