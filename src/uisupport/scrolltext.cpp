/*
 * Draws the part of a wrapped text that a sibling scroll bar selects. The bar's value is the only
 * scroll position: wheel and keys change it, and its change broadcast makes the view redraw. The
 * bar must not be null and must outlive the view's use of it.
 */
#include "uisupport/scrolltext.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "tv/core/palettes.h"

namespace uisupport {

using namespace tv;

TScrollText::TScrollText(const TRect& bounds, std::vector<std::string> lines,
                         TScrollBar* vScrollBar)
    : TView(bounds), lines_(std::move(lines)), vScrollBar_(vScrollBar) {
    eventMask |= evBroadcast | evMouseWheel;
    const int count = static_cast<int>(std::min<size_t>(lines_.size(), INT_MAX));
    // Ten lines in three rows give a highest value of 7, which shows the last three, and a page
    // step of 2, so one line stays in sight.
    vScrollBar_->setParams(0, 0, std::max(0, count - size.y), std::max(1, size.y - 1), 1);
    // A bar handles keys only as a keyboard bar (post-process); pre-process too, so
    // that it gets them before the focused button.
    vScrollBar_->options |= ofPreProcess | ofPostProcess;
}

const TPalette* TScrollText::getPalette() const {
    return &cpStaticText;
}

void TScrollText::draw() {
    const uint8_t color = static_cast<uint8_t>(getColor(1));
    TDrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, size.x);
        const size_t i = static_cast<size_t>(vScrollBar_->value) + static_cast<size_t>(y);
        if (i < lines_.size()) b.moveStr(0, lines_[i], color);
        writeLine(0, y, size.x, 1, b);
    }
}

void TScrollText::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseWheel) {
        // No redraw here; it follows from the bar's broadcast below.
        vScrollBar_->setValue(vScrollBar_->value + wheelLines(event.mouse));
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr == vScrollBar_)
        drawView();
}

}  // namespace uisupport
