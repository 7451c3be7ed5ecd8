// A wait for a mouse button's release that never comes (a terminal can drop it on a
// focus change): the next key, command or press ends it and is handled as usual.

#include <gtest/gtest.h>

#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

TEST(MouseWait, AKeyACommandOrAnotherPressEndsTheWaitForAReleaseAndComesNext) {
    struct Case {
        const char* what;
        TEvent ending;
    };
    const Case cases[] = {
        {"F10", TEvent::key(kbF10)},
        {"Alt+X", TEvent::key(altKeyOf('X'))},
        {"a command", TEvent::command(evCommand, cmQuit)},
        {"a click elsewhere", TEvent::mouseAt(evMouseDown, {70, 20}, mbLeftButton)},
        {"a second press", TEvent::mouseAt(evMouseDown, {5, 5}, mbRightButton)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryBackend backend{TPoint{80, 25}};
        TProgram program{backend};
        TWindow* window =
            program.insertWindow(std::make_unique<TWindow>(TRect(0, 0, 40, 10), "W", wnNoNumber));
        backend.pushEvent(TEvent::mouseAt(evMouseMove, {6, 5}, mbRightButton));
        backend.pushEvent(c.ending);
        TEvent event;
        // Held, then the ending event instead of the release.
        EXPECT_TRUE(window->mouseEvent(event, evMouseMove));
        EXPECT_FALSE(window->mouseEvent(event, evMouseMove));
        TEvent next;
        program.getEvent(next);
        EXPECT_EQ(next.what, c.ending.what);
        if (next.what == evKeyDown) {
            EXPECT_EQ(next.keyDown.keyCode, c.ending.keyDown.keyCode);
        }
    }
}

}  // namespace
}  // namespace tv
