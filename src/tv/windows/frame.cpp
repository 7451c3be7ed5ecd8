/*
 * Draws a window's border and turns mouse presses on it into commands or drags. All it shows comes
 * from the owning window (flags, number, title, size limits) and from its own active and dragging
 * state. Drawing and mouse handling share no layout data: the icon columns are written out in
 * both, so moving an icon means changing both. Close and zoom are posted as commands naming the
 * window, while moving and growing run at once through dragWindow.
 */
#include "tv/windows/frame.h"

#include <algorithm>

#include "tv/core/palettes.h"
#include "tv/windows/window.h"

namespace tv {

namespace {
// Corner and edge characters: top-left, horizontal, top-right, vertical, bottom-left, bottom-right.
constexpr uint8_t kSingle[6] = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr uint8_t kDouble[6] = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr uint8_t kCloseIcon = 0xFE;
constexpr uint8_t kZoomIcon = 0x18;
constexpr uint8_t kUnzoomIcon = 0x12;
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

const TPalette* TFrame::getPalette() const {
    return &cpFrame;
}

void TFrame::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // draw() picks its colours and line style from these two flags, so a change of either must
    // repaint.
    if (aState & (sfActive | sfDragging)) drawView();
}

void TFrame::draw() {
    auto* window = dynamic_cast<TWindow*>(owner);
    const bool active = state & sfActive;
    const bool dragging = state & sfDragging;
    const uint8_t frameColor = mapColor(dragging ? 5 : active ? 3 : 1);
    const uint8_t titleColor = mapColor(active ? 4 : 2);
    const uint8_t iconColor = mapColor(5);
    // Double lines mark the active window; during a drag it falls back to single ones.
    const uint8_t* c = (active && !dragging) ? kDouble : kSingle;
    const int w = size.x;
    if (w <= 0 || size.y <= 0) return;

    TDrawBuffer b(w);
    b.moveChar(0, c[1], frameColor, w);
    if (window) {
        // The icons' places are kept while passive, so neither title nor number moves.
        const bool closePlace = (window->flags & wfClose) && w >= 8;
        const bool zoomPlace = (window->flags & wfZoom) && w >= 12;
        // The number's digit goes at right - 1: in a frame 20 wide that is column 13 beside a zoom
        // icon and column 17 without one.
        const int right = zoomPlace ? w - 6 : w - 2;
        // Only 1 to 9 are shown, since the digit is made by adding the number to '0'.
        const bool numbered = window->number > 0 && window->number < 10 && right >= 4;
        // The title and a blank either side stay between the icons and the number; the
        // blanks may fall on an icon's bracket or a corner, which are drawn over them.
        const int lo = closePlace ? 5 : 1;
        // The title may use columns lo up to but not including hi. At width 20 with both icons and
        // a number, lo is 5 and hi drops from 15 to 12, which leaves 7 columns and a blank before
        // the digit at 13.
        int hi = zoomPlace ? w - 5 : w - 1;
        if (numbered) hi = std::min(hi, right - 2);
        const int room = hi - lo;
        const std::string& title = window->getTitle(room);
        if (!title.empty() && room > 0) {
            const int len = std::min(static_cast<int>(title.size()), room);
            // Centred on the frame where that leaves the icons alone, else between them.
            const int centred = (w - len) / 2;
            // With those limits a title of 4 is centred at 8 and ends at 12, so it stays there;
            // one of 7 would start at 6 and end at 13, so it moves to 5.
            const int at = centred >= lo && centred + len <= hi ? centred : lo + (room - len) / 2;
            b.moveChar(at - 1, ' ', titleColor, 1);
            b.moveStr(at, std::string_view(title).substr(0, len), titleColor);
            b.moveChar(at + len, ' ', titleColor, 1);
        }
        if (active && zoomPlace) {
            TPoint min, max;
            window->sizeLimits(min, max);
            // The same test as in TWindow::zoom, so the icon shows what a click will do.
            const uint8_t icon = window->size == max ? kUnzoomIcon : kZoomIcon;
            b.moveStr(w - 5, "[ ]", frameColor);
            b.moveChar(w - 4, icon, iconColor, 1);
        }
        if (numbered)
            b.moveChar(right - 1, static_cast<uint8_t>('0' + window->number), frameColor, 1);
        if (active && closePlace) {
            b.moveStr(2, "[ ]", frameColor);
            b.moveChar(3, kCloseIcon, iconColor, 1);
        }
    }
    b.moveChar(0, c[0], frameColor, 1);
    b.moveChar(w - 1, c[2], frameColor, 1);
    writeLine(0, 0, w, 1, b);

    TDrawBuffer mid(w);
    mid.moveChar(0, ' ', frameColor, w);
    mid.putChar(0, c[3]);
    mid.putChar(w - 1, c[3]);
    for (int y = 1; y < size.y - 1; ++y)
        writeLine(0, y, w, 1, mid);

    // A frame one row high has just its top edge.
    if (size.y > 1) {
        TDrawBuffer bottom(w);
        bottom.moveChar(0, c[1], frameColor, w);
        bottom.putChar(0, c[4]);
        bottom.putChar(w - 1, c[5]);
        if (active && window && (window->flags & wfGrow) && w > 2) {
            // These two cells mark the grip and are the same columns that handleEvent accepts for
            // growing.
            bottom.moveChar(w - 2, kSingle[1], iconColor, 1);
            bottom.moveChar(w - 1, kSingle[5], iconColor, 1);
        }
        writeLine(0, size.y - 1, w, 1, bottom);
    }
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    auto* window = dynamic_cast<TWindow*>(owner);
    if (event.what != evMouseDown || !window) return;
    const TPoint p = makeLocal(event.mouse.where);
    const bool active = state & sfActive;
    if (p.y == 0) {
        if (active && (window->flags & wfClose) && p.x >= 2 && p.x <= 4) {
            // Closes only when the button is released over the icon.
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
            }
            // The loop leaves in event whatever ended it, so this is where the button came up,
            // while p is still where it went down.
            const TPoint up = makeLocal(event.mouse.where);
            if (event.what == evMouseUp && up.y == 0 && up.x >= 2 && up.x <= 4)
                putEvent(TEvent::command(evCommand, cmClose, window));
            clearEvent(event);
            return;
        }
        // The icon works only on an active window, where it is drawn; a double click zooms from
        // elsewhere on the title row, active or not.
        if ((active && (window->flags & wfZoom) && p.x >= size.x - 5 && p.x <= size.x - 3) ||
            (event.mouse.doubleClick && (window->flags & wfZoom))) {
            putEvent(TEvent::command(evCommand, cmZoom, window));
            clearEvent(event);
            return;
        }
        // No active test here: a passive window can be dragged by its title row too.
        if (window->flags & wfMove) {
            dragWindow(event, dmDragMove);
            clearEvent(event);
        }
    } else if (active && p.x >= size.x - 2 && p.y == size.y - 1 && (window->flags & wfGrow)) {
        dragWindow(event, dmDragGrow);
        clearEvent(event);
    }
}

// The cast is unchecked, so call this only after the owner is known to be a TWindow, as
// handleEvent does. The drag is confined to the extent of the window's own owner, hence the return
// when there is none.
void TFrame::dragWindow(TEvent& event, uint8_t mode) {
    auto* window = static_cast<TWindow*>(owner);
    if (!window->owner) return;
    TPoint min, max;
    window->sizeLimits(min, max);
    window->dragView(event, window->dragMode | mode, window->owner->getExtent(), min, max);
}

}  // namespace tv
