/*
 * Draws a push button with a shadow and turns clicks, keys and broadcasts into its command. The
 * ways to activate it meet in press(), which either broadcasts the command to the owner at once or
 * queues it as a command event. Which button answers Enter is agreed through broadcasts in the
 * owner: a focused button announces that it takes the role or gives it back, and the button with
 * bfDefault switches amDefault to match. That flag and down_ decide how draw() paints the face.
 */
#include "tv/controls/button.h"

#include <algorithm>

#include "tv/controls/hotkey.h"
#include "tv/core/group.h"
#include "tv/core/palettes.h"

namespace tv {

namespace {
constexpr uint8_t kShadowTop = 0xDC;
constexpr uint8_t kShadowSide = 0xDB;
constexpr uint8_t kShadowBottom = 0xDF;
}  // namespace

TButton::TButton(const TRect& bounds, std::string aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds), title(std::move(aTitle)), command(aCommand), flags(aFlags) {
    // Pre- and post-processing let the button see keys while another view has the focus, which its
    // hotkey depends on. The broadcast mask is needed for cmDefault and the grab and release
    // messages.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    amDefault = (flags & bfDefault) != 0;
}

const TPalette* TButton::getPalette() const {
    return &cpButton;
}

void TButton::draw() {
    // Face and title colours: low byte face, high byte shortcut letter.
    uint16_t face;
    // The order matters: disabled wins over everything, and the selected look wins over the
    // default look when both apply.
    if (state & sfDisabled)
        face = getColor(0x0404);
    else if ((state & sfActive) && (state & sfSelected))
        face = getColor(0x0703);
    else if ((state & sfActive) && amDefault)
        face = getColor(0x0602);
    else
        face = getColor(0x0501);
    const uint8_t shadow = static_cast<uint8_t>(getColor(8));
    const uint8_t faceAttr = static_cast<uint8_t>(face);
    // The face covers columns 1 .. s-1 with its shadow one cell to the right and
    // below; pressed in, the face moves onto its shadow.
    const int s = size.x - 1;
    // Two or three rows put the title in row 0, four rows in row 1; the maximum keeps a one-row
    // button from getting -1.
    const int titleRow = std::max(0, size.y / 2 - 1);
    TDrawBuffer b(size.x);
    // The last row is left for the bottom shadow, except that a button one row high still gets its
    // face drawn.
    for (int y = 0; y + 1 < size.y || (y == 0 && size.y == 1); ++y) {
        b.moveChar(0, ' ', shadow, size.x);
        const int left = down_ ? 2 : 1;
        b.moveChar(left, ' ', faceAttr, s - 1);
        if (!down_) b.moveChar(s, y == 0 ? kShadowTop : kShadowSide, shadow, 1);
        if (y == titleRow && s > 1) {
            const int width = s - 1;
            const int len = cstrLen(title);
            // With size.x = 12 the face is 10 wide, so a title of length 4 starts at offset 3. A
            // title longer than the face starts at 0.
            const int at = (flags & bfLeftJust) ? 1 : std::max(0, (width - len) / 2);
            // The title is composed in a buffer of its own and only width cells are copied, so a
            // long title cannot run over the shadow.
            TDrawBuffer t(width);
            t.moveChar(0, ' ', faceAttr, width);
            t.moveCStr(at, title, face);
            b.moveBuf(left, t.data(), width);
        }
        writeLine(0, y, size.x, 1, b);
    }
    if (size.y >= 2) {
        b.moveChar(0, ' ', shadow, size.x);
        if (!down_) b.moveChar(2, kShadowBottom, shadow, s - 1);
        writeLine(0, size.y - 1, size.x, 1, b);
    }
}

void TButton::press() {
    // Sent before the command so that whoever records history has done so by the time the command
    // is acted on.
    message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast)
        message(owner, evBroadcast, command, this);
    else
        putEvent(TEvent::command(evCommand, command, this));
}

void TButton::makeDefault(bool enable) {
    // A button with bfDefault never announces itself; its amDefault changes only when another
    // button's broadcast arrives in handleEvent().
    if (flags & bfDefault) return;
    // The real default button steps back while a focused button stands in for it.
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void TButton::setState(uint16_t aState, bool enable) {
    // The base class goes first because the redraw below reads the updated state bits.
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfDisabled)) drawView();
    if (aState & sfFocused) makeDefault(enable);
}

void TButton::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        // The face only; a click on the shadow does nothing.
        const TPoint local = makeLocal(event.mouse.where);
        if (!TRect(1, 0, size.x - 1, std::max(1, size.y - 1)).contains(local)) {
            clearEvent(event);
            return;
        }
    }
    // Comes after the face test, so a click on the shadow does not focus the button either.
    if (flags & bfGrabFocus) TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            // Pressed when released over the face.
            const TRect face(1, 0, size.x, std::max(1, size.y - 1));
            bool inside = false;
            // The body runs once for the mouse-down itself, so the button goes in at once; later
            // passes redraw only when the pointer crosses the edge.
            do {
                const bool now = face.contains(makeLocal(event.mouse.where));
                if (now != inside) {
                    inside = now;
                    down_ = inside;
                    drawView();
                }
            } while (mouseEvent(event, evMouseMove));
            if (down_) {
                down_ = false;
                drawView();
            }
            // Leaving the face before the release cancels the press. A disabled button follows the
            // mouse but sends nothing.
            if (inside && !(state & sfDisabled)) press();
            clearEvent(event);
            break;
        }
        case evKeyDown: {
            const bool space = (state & sfFocused) && event.keyDown.charCode() == ' ';
            if (space || hotKeyPressed(*this, event, title)) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    // Clearing the event marks the broadcast as answered, so one Enter does not
                    // press a second button.
                    if (amDefault && !(state & sfDisabled)) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    // When another button gains the focus, cmGrabDefault turns amDefault off here;
                    // when it loses it, cmReleaseDefault turns it on again.
                    if ((flags & bfDefault) && event.message.infoPtr != this) {
                        amDefault = event.message.command == cmReleaseDefault;
                        drawView();
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace tv
