/*
 * Keeps delta, the offset of the view within a larger virtual area, in step with two optional
 * scroll bars. A bar's change arrives as a broadcast and is picked up by scrollDraw; scrollTo
 * works the other way, setting the bars and then reading back what they accepted. setLimit derives
 * the bar ranges from the area and the view size, so it has to run again when either changes.
 */
#include "tv/controls/scroller.h"

#include <algorithm>

#include "tv/controls/scrollbar.h"
#include "tv/core/palettes.h"

namespace tv {

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
}

const TPalette* TScroller::getPalette() const {
    return &cpScroller;
}

void TScroller::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    // The furthest offset depends on the view size, so the same limit is applied again.
    setLimit(limit.x, limit.y);
}

void TScroller::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseWheel) {
        scrollTo(delta.x, delta.y + wheelLines(event.mouse));
        clearEvent(event);
        return;
    }
    // The null test matters because a missing bar is null too and would match a broadcast without
    // a sender.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
        scrollDraw();
}

// A direction without a bar keeps its present offset.
void TScroller::scrollDraw() {
    const TPoint d{hScrollBar ? hScrollBar->value : delta.x,
                   vScrollBar ? vScrollBar->value : delta.y};
    if (d != delta) {
        // The cursor stays on the same spot of the virtual area.
        setCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
        delta = d;
        drawView();
    }
}

void TScroller::scrollTo(int x, int y) {
    // Setting a bar may already have updated delta through its broadcast and scrollDraw; the
    // comparison below then finds no difference, and the cursor isn't shifted twice.
    if (hScrollBar) hScrollBar->setValue(x);
    if (vScrollBar) vScrollBar->setValue(y);
    // Without bars (or when a bar clamped the value) delta still follows.
    const TPoint maxDelta{std::max(0, limit.x - size.x), std::max(0, limit.y - size.y)};
    const TPoint d{hScrollBar ? hScrollBar->value : std::clamp(x, 0, maxDelta.x),
                   vScrollBar ? vScrollBar->value : std::clamp(y, 0, maxDelta.y)};
    if (d != delta) {
        // Moving delta.y from 10 to 13 takes the cursor from row 5 to row 2.
        setCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
        delta = d;
        drawView();
    }
}

void TScroller::setLimit(int x, int y) {
    // Stored first because scrollTo clamps against it: a limit of 100 lines in a view of 20 allows
    // offsets 0 to 80.
    limit = {x, y};
    if (hScrollBar)
        hScrollBar->setParams(hScrollBar->value, 0, std::max(0, x - size.x),
                              std::max(1, size.x - 1), hScrollBar->arStep);
    // A page is one line less than the view, so a line of the old page stays in sight; the arrow
    // step is kept.
    if (vScrollBar)
        vScrollBar->setParams(vScrollBar->value, 0, std::max(0, y - size.y),
                              std::max(1, size.y - 1), vScrollBar->arStep);
    // Pulls an offset that is now too large back into range, also where there is no bar to clamp
    // it.
    scrollTo(hScrollBar ? hScrollBar->value : delta.x, vScrollBar ? vScrollBar->value : delta.y);
    drawView();
}

void TScroller::showBar(TScrollBar* bar) {
    if (!bar) return;
    // Bars of a scroller show only while it is the selected view of an active window.
    if ((state & (sfActive | sfSelected)) == (sfActive | sfSelected))
        bar->show();
    else
        bar->hide();
}

void TScroller::setState(uint16_t aState, bool enable) {
    // Runs first because showBar tests the updated state.
    TView::setState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        showBar(hScrollBar);
        showBar(vScrollBar);
        drawView();
    }
}

}  // namespace tv
