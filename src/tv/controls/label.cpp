/*
 * Draws a caption on behalf of another view and hands the focus to that view. A mouse press or the
 * hotkey in the text leads to focusLink, while focus broadcasts about the link cause a redraw. No
 * lit flag is kept here: draw asks the link's own state through light.
 */
#include "tv/controls/label.h"

#include "tv/controls/hotkey.h"
#include "tv/core/group.h"
#include "tv/core/palettes.h"

namespace tv {

TLabel::TLabel(const TRect& bounds, std::string aText, TView* aLink)
    : TStaticText(bounds, std::move(aText)), link(aLink) {
    // Lets the label see keys before and after the focused view, so its hotkey works without the
    // label having the focus.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette* TLabel::getPalette() const {
    return &cpLabel;
}

bool TLabel::light() const {
    return link && (link->state & sfFocused);
}

void TLabel::draw() {
    const uint16_t color = light() ? getColor(0x0402) : getColor(0x0301);
    TDrawBuffer b(size.x);
    b.moveChar(0, ' ', static_cast<uint8_t>(color), size.x);
    b.moveCStr(1, text, color);
    writeLine(0, 0, size.x, 1, b);
    if (size.y > 1) {
        b.moveChar(0, ' ', static_cast<uint8_t>(color), size.x);
        writeLine(0, 1, size.x, size.y - 1, b);
    }
}

void TLabel::focusLink(TEvent& event) {
    // A missing, disabled or unselectable link is left alone, yet the event is still consumed.
    if (link && (link->options & ofSelectable) && !(link->state & sfDisabled)) link->focus();
    clearEvent(event);
}

void TLabel::handleEvent(TEvent& event) {
    TStaticText::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (hotKeyPressed(*this, event, text)) {
        focusLink(event);
    } else if (event.what == evBroadcast && (event.message.command == cmReceivedFocus ||
                                             event.message.command == cmReleasedFocus)) {
        // Drawn from the link's state; only the screen needs to follow.
        if (link && event.message.infoPtr == link) drawView();
    }
}

}  // namespace tv
