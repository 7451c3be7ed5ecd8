/*
 * Implements what views share: geometry, colour mapping, clipped drawing, state, focus and
 * dragging. A change does not paint; it sends a redraw request up the owner chain, and
 * renderInto() later runs draw() with target_ set, which the write functions need. Events, quit
 * requests and command states are likewise asked of the owner, up to a view that overrides the
 * method, so a view without an owner gets neutral answers.
 */
#include "tv/core/view.h"

#include <algorithm>

#include "tv/core/group.h"
#include "tv/core/keys.h"

namespace tv {

// An inverted rectangle gives an empty view: bounds from (5,5) to (3,8) become size 0x3.
TView::TView(const TRect& bounds)
    : origin(bounds.a), size{std::max(0, bounds.width()), std::max(0, bounds.height())} {}

TView::~TView() = default;

TRect TView::getBounds() const {
    return TRect(origin, origin + size);
}

// Bounds and the owner's clip are both in the owner's coordinates, so they intersect directly; the
// result is then shifted to the view's own. A 10x4 view at (5,2) in an unclipped 12x5 owner has
// the clip (0,0) to (7,3).
TRect TView::getClipRect() const {
    TRect clip = getBounds();
    if (owner) clip.intersect(owner->getClipRect());
    clip.move(-origin.x, -origin.y);
    return clip;
}

// Takes the bounds without applying size limits; locate() and calcBounds() do that beforehand. It
// leaves layout_ alone, and the mismatch with layout_->placed later tells calcBounds() that the
// view was moved.
void TView::changeBounds(const TRect& bounds) {
    origin = bounds.a;
    size = {std::max(0, bounds.width()), std::max(0, bounds.height())};
    drawView();
}

namespace {
// A size that changes stays within the limits; one that stays as it is is left alone,
// so that a view larger than its owner keeps its size (and is clipped).
int limitExtent(int wanted, int current, int min, int max) {
    // std::clamp needs its lower bound not above the upper one; when the two conflict, the minimum
    // wins.
    return wanted == current ? wanted : std::clamp(wanted, min, std::max(min, max));
}
}  // namespace

void TView::calcBounds(TRect& bounds, TPoint delta) {
    const TPoint ownerSize = owner ? owner->size : TPoint{};
    // The owner already has its new size, so subtracting delta gives the size these bounds were
    // made for.
    if (!layout_ || layout_->placed != getBounds())
        layout_ = Layout{getBounds(), ownerSize - delta, getBounds()};
    bounds = layout_->bounds;
    auto grow = [&](int& coord, int from, int to) {
        if (growMode & gfGrowRel) {
            // Scales with rounding to nearest: coordinate 10 in an owner growing from 80 to 100
            // becomes (1000 + 40) / 80 = 13. An owner size of 0 has no ratio, so the coordinate
            // stays.
            if (from != 0) coord = (coord * to + (from >> 1)) / from;
        } else {
            coord += to - from;
        }
    };
    const TPoint from = layout_->ownerSize;
    if (growMode & gfGrowLoX) grow(bounds.a.x, from.x, ownerSize.x);
    if (growMode & gfGrowHiX) grow(bounds.b.x, from.x, ownerSize.x);
    if (growMode & gfGrowLoY) grow(bounds.a.y, from.y, ownerSize.y);
    if (growMode & gfGrowHiY) grow(bounds.b.y, from.y, ownerSize.y);

    TPoint minSize, maxSize;
    sizeLimits(minSize, maxSize);
    // Limits are judged against the designed size. A view 20 wide with a minimum of 16, whose
    // right edge follows an owner shrinking from 80 to 60, is held at 16; back at 80 it is 20 wide
    // again.
    const TRect& designed = layout_->bounds;
    bounds.b.x = bounds.a.x + limitExtent(bounds.width(), designed.width(), minSize.x, maxSize.x);
    bounds.b.y = bounds.a.y + limitExtent(bounds.height(), designed.height(), minSize.y, maxSize.y);
}

void TView::growWithOwner(TPoint delta) {
    TRect bounds;
    calcBounds(bounds, delta);
    changeBounds(bounds);
    // Reads the bounds back because changeBounds() is virtual and may settle on others; without
    // this, the next growth would take the result for a move and start a new layout.
    if (layout_) layout_->placed = getBounds();  // unless an override computed on its own
}

void TView::sizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    max = owner ? owner->size : TPoint{32767, 32767};
}

void TView::locate(TRect bounds) {
    TPoint minSize, maxSize;
    sizeLimits(minSize, maxSize);
    bounds.b.x = bounds.a.x + limitExtent(bounds.width(), size.x, minSize.x, maxSize.x);
    bounds.b.y = bounds.a.y + limitExtent(bounds.height(), size.y, minSize.y, maxSize.y);
    if (bounds != getBounds()) {
        changeBounds(bounds);
        // The owner is redrawn as well, since the view may have uncovered cells outside its new
        // bounds.
        if (owner) owner->drawView();
    }
}

void TView::moveTo(int x, int y) {
    locate(TRect(x, y, x + size.x, y + size.y));
}

// x and y are the new width and height, not a position.
void TView::growTo(int x, int y) {
    locate(TRect(origin.x, origin.y, origin.x + x, origin.y + y));
}

TPoint TView::makeGlobal(TPoint local) const {
    for (const TView* v = this; v; v = v->owner)
        local += v->origin;
    return local;
}

TPoint TView::makeLocal(TPoint global) const {
    for (const TView* v = this; v; v = v->owner)
        global -= v->origin;
    return global;
}

bool TView::mouseInView(TPoint global) const {
    return getExtent().contains(makeLocal(global));
}

void TView::draw() {
    TDrawBuffer b(size.x);
    b.moveChar(0, ' ', getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void TView::drawView() {
    if (exposed()) requestRedraw();
}

// Tests sfVisible up the whole chain, not the sfExposed bit. A visible view without an owner
// therefore counts as exposed.
bool TView::exposed() const {
    for (const TView* v = this; v; v = v->owner)
        if (!(v->state & sfVisible)) return false;
    return true;
}

// Each palette on the way up translates the number, and what the last one yields is the attribute.
// A view using cpFrame, directly in an owner using cpBlueWindow, turns 1 into 1 and then 8; entry
// 8 of the colour application palette is 0x17.
uint8_t TView::mapColor(uint8_t color) const {
    if (color == 0) return kErrorAttr;
    for (const TView* v = this; v; v = v->owner) {
        const TPalette* palette = v->getPalette();
        // An owner without a palette passes the number on unchanged.
        if (!palette || palette->empty()) continue;
        if (color > palette->size()) return kErrorAttr;
        color = static_cast<uint8_t>((*palette)[color - 1]);
        // A zero entry marks a colour the palette does not offer, such as 9 to 25 in the window
        // palettes.
        if (color == 0) return kErrorAttr;
    }
    return color;
}

uint16_t TView::getColor(uint16_t colorPair) const {
    uint16_t result = mapColor(colorPair & 0xFF);
    // A high byte of 0 means there is no highlight colour and stays 0; in the low byte it would
    // give the error attribute.
    if (colorPair >> 8) result |= static_cast<uint16_t>(mapColor(colorPair >> 8) << 8);
    return result;
}

void TView::writeBuf(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    // Row r of the area takes cells r*w .. of the buffer.
    if (!target_.screen) return;
    for (int row = 0; row < h; ++row) {
        const int sy = target_.origin.y + y + row;
        for (int col = 0; col < w; ++col) {
            const int idx = row * w + col;
            // A buffer shorter than w*h ends the drawing; the remaining cells keep their content.
            if (idx >= buffer.size()) return;
            const TPoint p{target_.origin.x + x + col, sy};
            // x and y are view coordinates, but the clip is in screen cells, so the test comes
            // after adding the target's origin. It also guards the access to the screen buffer.
            if (target_.clip.contains(p)) target_.screen->at(p.x, p.y) = buffer[idx];
        }
    }
}

// Unlike writeBuf(), each row repeats the same first w cells of the buffer.
void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    if (!target_.screen) return;
    for (int row = 0; row < h; ++row) {
        const int sy = target_.origin.y + y + row;
        for (int col = 0; col < w && col < buffer.size(); ++col) {
            const TPoint p{target_.origin.x + x + col, sy};
            if (target_.clip.contains(p)) target_.screen->at(p.x, p.y) = buffer[col];
        }
    }
}

void TView::writeChar(int x, int y, uint8_t ch, uint8_t color, int count) {
    TDrawBuffer b(std::max(count, 0));
    b.moveChar(0, ch, mapColor(color), count);
    writeLine(x, y, count, 1, b);
}

void TView::writeStr(int x, int y, std::string_view text, uint8_t color) {
    TDrawBuffer b(static_cast<int>(text.size()));
    b.moveStr(0, text, mapColor(color));
    writeLine(x, y, static_cast<int>(text.size()), 1, b);
}

void TView::renderInto(TScreenBuffer& screen, TPoint screenOrigin, const TRect& clip) {
    target_ = {&screen, screenOrigin, clip};
    draw();
    // Without a target the write functions return at once, so calling them outside draw() has no
    // effect.
    target_ = {};
}

void TView::setState(uint16_t aState, bool enable) {
    if (enable)
        state |= aState;
    else
        state &= ~aState;
    if (!owner) return;
    // Compares the whole argument, not single bits: a call that combines flags stores them but
    // matches none of these cases. To get the side effects, set one flag per call.
    switch (aState) {
        case sfVisible:
            if (owner->getState(sfExposed)) setState(sfExposed, enable);
            // Asks through the owner because a view just hidden is no longer exposed, and its own
            // drawView() would do nothing.
            owner->drawView();
            break;
        case sfCursorVis:
        case sfCursorIns:
            requestRedraw();
            break;
        case sfFocused:
            requestRedraw();
            message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
            break;
        default:
            break;
    }
}

void TView::show() {
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void TView::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

void TView::select() {
    if (!(options & ofSelectable)) return;
    if (options & ofTopSelect) makeFirst();
    if (owner) owner->setCurrent(this, TGroup::normalSelect);
}

// Focuses the owners first, from the top down, then selects this view. A current sibling with
// ofValidate can refuse to let go, which gives false. True does not prove that the view is
// selected: select() ignores one without ofSelectable.
bool TView::focus() {
    bool result = true;
    if (!(state & (sfSelected | sfModal))) {
        if (owner) {
            result = owner->focus();
            if (result) {
                if (!owner->current || !(owner->current->options & ofValidate) ||
                    owner->current->valid(cmReleasedFocus))
                    select();
                else
                    return false;
            }
        }
    }
    return result;
}

void TView::makeFirst() {
    putInFrontOf(owner ? owner->first() : nullptr);
}

void TView::putInFrontOf(TView* target) {
    // A view that is already first gets itself as target from makeFirst(), and nothing moves.
    if (!owner || target == this) return;
    owner->moveInFrontOf(this, target);
    if (options & ofSelectable) owner->resetCurrent();
}

void TView::setCursor(int x, int y) {
    cursor = {x, y};
    if (state & sfCursorVis) requestRedraw();
}

void TView::showCursor() {
    setState(sfCursorVis, true);
}
void TView::hideCursor() {
    setState(sfCursorVis, false);
}
void TView::normalCursor() {
    setState(sfCursorIns, false);
}
void TView::blockCursor() {
    setState(sfCursorIns, true);
}

uint16_t TView::getHelpCtx() {
    return (state & sfDragging) ? static_cast<uint16_t>(hcDragging) : helpCtx;
}

void TView::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
            // The click that selects a view is used up by that, unless ofFirstClick lets it
            // through to act as well. Overrides that call this must look at event.what again
            // afterwards.
            if (!focus() || !(options & ofFirstClick)) clearEvent(event);
        }
    }
}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    // Leaves the handler's address behind, which message() returns to its caller.
    event.message.infoPtr = this;
}

void TView::getEvent(TEvent& event) {
    if (owner)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void TView::putEvent(const TEvent& event) {
    if (owner) owner->putEvent(event);
}

bool TView::mouseEvent(TEvent& event, uint16_t mask) {
    do {
        getEvent(event);
        if (quitRequested()) return false;
        // A terminal can drop a release (on a focus change): a key, a command (a key
        // the status line took) or another press ends the wait, and is handled next.
        if (event.what & (evKeyDown | evCommand | evMouseDown)) {
            putEvent(event);
            return false;
        }
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

bool TView::valid(uint16_t) {
    return true;
}

uint16_t TView::execute() {
    return cmCancel;
}

void TView::endModal(uint16_t command) {
    if (owner) owner->endModal(command);
}

// A plain view has no field: it appends nothing and leaves the position alone, so the next control
// reads on from the same place.
void TView::getData(TDataRecord&) const {}
void TView::setData(const TDataRecord&, size_t&) {}

void TView::requestRedraw() {
    if (owner) owner->requestRedraw();
}

bool TView::quitRequested() const {
    return owner && owner->quitRequested();
}

bool TView::commandEnabled(uint16_t command) const {
    return !owner || owner->commandEnabled(command);
}

TView* TView::nextView() const {
    return owner ? owner->viewBehind(this) : nullptr;
}
TView* TView::prevView() const {
    return owner ? owner->viewInFront(this) : nullptr;
}

namespace {
// Keeps a dragged rectangle inside the limits according to the limit bits of mode.
void moveGrow(TView& view, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
              uint8_t mode) {
    // The size is settled first because the position limits below depend on it.
    s.x = limitExtent(s.x, view.size.x, minSize.x, maxSize.x);
    s.y = limitExtent(s.y, view.size.y, minSize.y, maxSize.y);
    // Even without limit bits, one column and one row stay within the limits: a view 20 wide in 0
    // to 80 may start anywhere from -19 to 79.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    // Applied after the low limits, so the high ones win if the view is too large: 100 columns in
    // 0 to 80 with both bits start at -20.
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    view.locate(TRect(p.x, p.y, p.x + s.x, p.y + s.y));
}
}  // namespace

void TView::dragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            // The distance from mouse to origin stays fixed during the drag, so screen and owner
            // coordinates can be mixed: origin 10 grabbed at 14 gives -4, and a mouse at 20 puts
            // the origin at 16.
            const TPoint grab = origin - event.mouse.where;
            do {
                const TPoint p = event.mouse.where + grab;
                moveGrow(*this, p, size, limits, minSize, maxSize, mode);
            } while (mouseEvent(event, evMouseMove));
        } else {
            const TPoint grab = size - event.mouse.where;
            do {
                const TPoint s = event.mouse.where + grab;
                moveGrow(*this, origin, s, limits, minSize, maxSize, mode);
            } while (mouseEvent(event, evMouseMove));
        }
    } else {
        const TRect saved = getBounds();
        // Arrows move the view; with both modes Tab switches between moving and resizing.
        bool grow = (mode & dmDragGrow) && !(mode & dmDragMove);
        for (;;) {
            // Starts from the actual bounds each time, so steps refused by the limits do not pile
            // up.
            TPoint p = origin, s = size;
            getEvent(event);
            // A quit request keeps the bounds reached so far; only Esc restores the saved ones.
            if (quitRequested()) break;
            if (event.what != evKeyDown) continue;
            switch (event.keyDown.keyCode) {
                case kbTab:
                    if ((mode & dmDragGrow) && (mode & dmDragMove)) grow = !grow;
                    break;
                case kbLeft:
                    (grow ? s.x : p.x) -= 1;
                    break;
                case kbRight:
                    (grow ? s.x : p.x) += 1;
                    break;
                case kbUp:
                    (grow ? s.y : p.y) -= 1;
                    break;
                case kbDown:
                    (grow ? s.y : p.y) += 1;
                    break;
                case kbCtrlLeft:
                    (grow ? s.x : p.x) -= 8;
                    break;
                case kbCtrlRight:
                    (grow ? s.x : p.x) += 8;
                    break;
                case kbHome:
                    // Home, End, PgUp and PgDn place the view against an edge of the limits, also
                    // while the arrows resize.
                    p.x = limits.a.x;
                    break;
                case kbEnd:
                    p.x = limits.b.x - s.x;
                    break;
                case kbPgUp:
                    p.y = limits.a.y;
                    break;
                case kbPgDn:
                    p.y = limits.b.y - s.y;
                    break;
                case kbEnter:
                    setState(sfDragging, false);
                    return;
                case kbEsc:
                    locate(saved);
                    setState(sfDragging, false);
                    return;
                default:
                    break;
            }
            moveGrow(*this, p, s, limits, minSize, maxSize, mode);
        }
    }
    // Reached after a mouse drag or a quit request; Enter and Esc clear the flag themselves.
    setState(sfDragging, false);
}

TView* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent event = TEvent::command(what, command, infoPtr);
    receiver->handleEvent(event);
    // The result is the view that called clearEvent(). A handler that only sets evNothing would
    // leave the caller's infoPtr here, to be returned as if it were a view.
    if (event.what == evNothing) return static_cast<TView*>(event.message.infoPtr);
    return nullptr;
}

}  // namespace tv
