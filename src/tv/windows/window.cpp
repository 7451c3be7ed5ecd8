/*
 * Gives a group of views its frame, title, zooming, closing and keyboard focus changes. Events go
 * to the contained views first, and the window acts on what they leave. Commands posted by the
 * frame arrive here with the window's address, and one without an address is taken by whichever
 * window receives it. Selection drives the active state, which in turn makes the frame repaint.
 */
#include "tv/windows/window.h"

#include <algorithm>

#include "tv/controls/scrollbar.h"
#include "tv/core/keys.h"
#include "tv/core/palettes.h"
#include "tv/core/program.h"
#include "tv/windows/frame.h"

namespace tv {

TWindow::TWindow(const TRect& bounds, std::string aTitle, int aNumber)
    : TGroup(bounds), number(aNumber), title(std::move(aTitle)) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    // Gives zoom() a place to return to even if the window starts at full size.
    zoomRect = getBounds();
    frame = insert(std::make_unique<TFrame>(getExtent()));
}

const std::string& TWindow::getTitle(int maxSize) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string kNone;
    auto fits = [maxSize](const std::string& text) {
        return static_cast<int>(text.size()) <= maxSize;
    };
    if (fits(title) || shortTitles.empty()) return title;
    // The list has to run from longest to shortest, as the first form that fits is taken.
    for (const std::string& shorter : shortTitles)
        if (fits(shorter)) return shorter;
    // A piece of the shortest form could name another window ("10" of "100").
    return kNone;
}

const TPalette* TWindow::getPalette() const {
    switch (palette) {
        case TWindowPalette::cyan:
            return &cpCyanWindow();
        case TWindowPalette::gray:
            return &cpGrayWindow();
        case TWindowPalette::blue:
            break;
    }
    return &cpBlueWindow();
}

// Does nothing if valid() refuses or the window has no owner. Afterwards the window is out of its
// owner, and without a program to retire it, it is freed on return, so callers must not touch it
// again.
void TWindow::close() {
    if (!valid(cmClose) || !owner) return;
    TGroup* from = owner;
    TProgram* program = programOf(this);
    std::unique_ptr<TView> self = from->remove(this);
    // Still on the call stack: the program frees it before the next event.
    if (program) program->retire(std::move(self));
}

void TWindow::zoom() {
    TPoint min, max;
    sizeLimits(min, max);
    // Size alone tells whether the window is zoomed. The old bounds are saved only on the way up,
    // so restoring does not overwrite them.
    if (size != max) {
        zoomRect = getBounds();
        locate(TRect(TPoint{}, max));
    } else {
        locate(zoomRect);
    }
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmResize:
                if ((flags & (wfMove | wfGrow)) && owner) {
                    TPoint min, max;
                    sizeLimits(min, max);
                    // One drag can both move and grow the window, as far as its flags permit.
                    const uint8_t mode =
                        static_cast<uint8_t>(dragMode | ((flags & wfMove) ? dmDragMove : 0) |
                                             ((flags & wfGrow) ? dmDragGrow : 0));
                    dragView(event, mode, owner->getExtent(), min, max);
                    clearEvent(event);
                }
                break;
            case cmClose:
                if ((flags & wfClose) &&
                    (!event.message.infoPtr || event.message.infoPtr == this)) {
                    // Cleared before close(), which may free the window.
                    clearEvent(event);
                    if (!(state & sfModal)) {
                        close();
                    } else {
                        // A modal window is not removed here while its modal run is going on; it
                        // gets cmCancel instead, which TDialog answers by ending the run.
                        putEvent(TEvent::command(evCommand, cmCancel));
                    }
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) && (!event.message.infoPtr || event.message.infoPtr == this)) {
                    zoom();
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            focusNext(true);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            focusNext(false);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               reinterpret_cast<intptr_t>(event.message.infoPtr) == number &&
               (options & ofSelectable)) {
        // infoPtr carried the window number itself here, not an address.
        select();
        clearEvent(event);
    }
}

void TWindow::setState(uint16_t aState, bool enable) {
    TGroup::setState(aState, enable);
    if (aState & sfSelected) {
        // This calls the same function again with sfActive only, so the selection branch is not
        // entered twice.
        setState(sfActive, enable);
        if (TProgram* program = programOf(this)) program->updateWindowCommands();
    }
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) {
    TView::sizeLimits(min, max);
    // Only the minimum is replaced; the maximum from TView is what zoom() takes as full size.
    min = kMinWinSize;
}

void TWindow::calcBounds(TRect& bounds, TPoint delta) {
    TGroup::calcBounds(bounds, delta);
    if (!owner) return;
    // The inner min pulls the window back by what sticks out on the right or bottom, and the outer
    // max keeps the left and top edges from going negative. With an owner 60 wide, 50..70 moves to
    // 40..60, but 10..90 moves only to 0..80.
    bounds.move(std::max(-bounds.a.x, std::min(0, owner->size.x - bounds.b.x)),
                std::max(-bounds.a.y, std::min(0, owner->size.y - bounds.b.y)));
}

TScrollBar* TWindow::standardScrollBar(uint16_t aOptions) {
    TRect r = getExtent();
    // Both bars lie on the frame itself. In a 40 by 10 window the vertical one takes column 39,
    // rows 1 to 8, and the horizontal one row 9, columns 2 to 37, which leaves the corners and the
    // grip free.
    if (aOptions & sbVertical)
        r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else
        r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* bar = insert(std::make_unique<TScrollBar>(r));
    // Post-processing offers the bar the keys that the focused view did not use.
    if (aOptions & sbHandleKeyboard) bar->options |= ofPostProcess;
    return bar;
}

}  // namespace tv
