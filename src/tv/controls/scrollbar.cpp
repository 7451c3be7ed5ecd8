/*
 * Maps a value between two limits onto a row or column of cells and turns mouse, wheel and key
 * input into new values. Input handling goes through setValue to setParams, which clamps, stores
 * and, if the value moved, calls scrollDraw to broadcast to the owner. getPos and valueAtPos
 * convert between values and cells, with partAt using the former to tell what was hit. Views that
 * use the bar listen for the broadcast and read value from it.
 */
#include "tv/controls/scrollbar.h"

#include <algorithm>

#include "tv/core/group.h"
#include "tv/core/keys.h"
#include "tv/core/palettes.h"

namespace tv {

namespace {
constexpr uint8_t kUpArrow = 0x1E;
constexpr uint8_t kDownArrow = 0x1F;
constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;
constexpr uint8_t kPageArea = 0xB1;
constexpr uint8_t kIndicator = 0xFE;
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    eventMask |= evMouseWheel;
    // A vertical bar follows the owner's right edge and stretches in height; a horizontal one
    // follows the bottom edge and stretches in width.
    growMode =
        vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

const TPalette* TScrollBar::getPalette() const {
    return &cpScrollBar;
}

int TScrollBar::getSize() const {
    return std::max(vertical() ? size.y : size.x, 3);
}

int TScrollBar::getPos() const {
    const int range = maxVal - minVal;
    const int track = getSize() - 3;  // positions 1 .. track + 1
    if (range <= 0) return 1;
    // Adding half the range rounds to the nearest cell. In a bar of 13 cells (track 10) with
    // limits 0 to 100, value 37 gives (370 + 50) / 100 = 4, so cell 5; value 100 gives cell 11,
    // just before the arrow. The wide type keeps the product from overflowing.
    const long long num = static_cast<long long>(value - minVal) * track + range / 2;
    return static_cast<int>(num / range) + 1;
}

// Rounded inverse of getPos, exact at both ends: with track 10 and limits 0 to 100, cell 1 gives
// 0, cell 5 gives 40 and cell 11 gives 100. Values between cells can't be reached by dragging. A
// bar of 3 cells has no track to divide by and yields minVal.
int TScrollBar::valueAtPos(int pos) const {
    const int track = getSize() - 3;
    if (track <= 0) return minVal;
    const long long range = static_cast<long long>(maxVal) - minVal;
    return minVal + static_cast<int>(((pos - 1) * range + track / 2) / track);
}

void TScrollBar::draw() {
    const int len = getSize();
    TDrawBuffer b(len);
    b.moveChar(0, vertical() ? kUpArrow : kLeftArrow, getColor(2), 1);
    b.moveChar(1, kPageArea, getColor(1), len - 2);
    // With nothing to scroll there is no indicator, and partAt leaves it out too.
    if (maxVal > minVal) b.moveChar(getPos(), kIndicator, getColor(3), 1);
    b.moveChar(len - 1, vertical() ? kDownArrow : kRightArrow, getColor(2), 1);
    if (vertical())
        writeBuf(0, 0, 1, size.y, b);  // one cell of the buffer per row
    else
        writeLine(0, 0, size.x, 1, b);
}

int TScrollBar::partAt(TPoint local) const {
    if (!getExtent().contains(local)) return -1;
    const int at = vertical() ? local.y : local.x;
    const int len = getSize();
    const int pos = getPos();
    int part;
    if (at == 0)
        part = sbLeftArrow;
    else if (at == len - 1)
        part = sbRightArrow;
    else if (maxVal > minVal && at == pos)
        return sbIndicator;
    else
        part = (maxVal <= minVal || at < pos) ? sbPageLeft : sbPageRight;
    // The vertical parts repeat the four horizontal ones 4 places on, so sbPageRight (3) becomes
    // sbPageDown (7). The indicator returned earlier because it has one code for both directions.
    return vertical() ? part + sbUpArrow : part;
}

int TScrollBar::scrollStep(int part) {
    // Adding 4 for a vertical bar leaves the two low bits intact, so both directions share these
    // tests: sbPageDown (7) gives +pgStep and sbUpArrow (4) gives -arStep.
    const int step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::scrollDraw() {
    message(owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    // The limits are put in order first because clamp needs a lower bound no greater than the
    // upper.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    const bool moved = aValue != value;
    if (moved || aMin != minVal || aMax != maxVal) drawView();
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    // Sent after the fields are stored, since listeners read value from the bar. A call that
    // leaves the value as it was sends nothing, which stops a listener that sets the same value
    // again from looping.
    if (moved) scrollDraw();
}

void TScrollBar::setRange(int aMin, int aMax) {
    setParams(value, aMin, aMax, pgStep, arStep);
}
void TScrollBar::setStep(int aPgStep, int aArStep) {
    setParams(value, minVal, maxVal, aPgStep, aArStep);
}
void TScrollBar::setValue(int aValue) {
    setParams(aValue, minVal, maxVal, pgStep, arStep);
}

void TScrollBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseWheel) {
        setValue(value + wheelLines(event.mouse) * arStep);
        clearEvent(event);
        return;
    }
    if (event.what == evMouseDown) {
        // Sent before any movement, so a list can select itself before its focus follows the bar.
        message(owner, evBroadcast, cmScrollBarClicked, this);
        const int part = partAt(makeLocal(event.mouse.where));
        if (part == sbIndicator) {
            // Follow the mouse along the track while the button is down.
            do {
                const TPoint local = makeLocal(event.mouse.where);
                // Keeps the drag on the track when the mouse strays over the arrows or past the
                // ends.
                const int at = std::clamp(vertical() ? local.y : local.x, 1, getSize() - 2);
                setValue(valueAtPos(at));
            } while (mouseEvent(event, evMouseMove));
        } else if (part >= 0) {
            // Steps once, then again with each auto-repeat while the mouse stays on the part.
            do {
                // Tested anew each time: paging moves the indicator, and once it lies under the
                // mouse the part differs and the stepping pauses.
                if (partAt(makeLocal(event.mouse.where)) == part)
                    setValue(value + scrollStep(part));
            } while (mouseEvent(event, evMouseAuto));
        }
        clearEvent(event);
        return;
    }
    // Keys count only for a visible post-process bar in an active owner, so the focused view has
    // first claim on them.
    if (event.what != evKeyDown || !(options & ofPostProcess) || !(state & sfVisible) || !owner ||
        !(owner->state & sfActive))
        return;
    int to = value;
    const uint16_t key = event.keyDown.keyCode;
    // The two key sets don't overlap, so a vertical and a horizontal bar can serve the same owner.
    // Other keys return uncleared.
    if (vertical()) {
        switch (key) {
            case kbUp:
                to = value - arStep;
                break;
            case kbDown:
                to = value + arStep;
                break;
            case kbPgUp:
                to = value - pgStep;
                break;
            case kbPgDn:
                to = value + pgStep;
                break;
            case kbCtrlPgUp:
                to = minVal;
                break;
            case kbCtrlPgDn:
                to = maxVal;
                break;
            default:
                return;
        }
    } else {
        switch (key) {
            case kbLeft:
                to = value - arStep;
                break;
            case kbRight:
                to = value + arStep;
                break;
            case kbCtrlLeft:
                to = value - pgStep;
                break;
            case kbCtrlRight:
                to = value + pgStep;
                break;
            case kbHome:
                to = minVal;
                break;
            case kbEnd:
                to = maxVal;
                break;
            default:
                return;
        }
    }
    clearEvent(event);
    // The target may pass a limit; setParams clamps it, and the key is consumed even when the
    // value stays the same.
    setValue(to);
}

}  // namespace tv
