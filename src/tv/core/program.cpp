/*
 * Ties the view tree to the terminal backend. Events come from the pending queue first; once that
 * is empty, getEvent() flushes the screen and waits for the backend, and a wait that brings
 * nothing turns into an idle pass. Drawing is deferred: redraw requests only set a flag, which
 * flushScreen() consumes. The three standard parts are laid out from the screen extent, and a set
 * of disabled commands follows the selected window.
 */
#include "tv/core/program.h"

#include "tv/core/keys.h"
#include "tv/menus/menu.h"
#include "tv/menus/statusline.h"
#include "tv/windows/desktop.h"
#include "tv/windows/window.h"

namespace tv {

TProgram::TProgram(TBackend& backend) : TGroup(TRect(TPoint{}, backend.size())), backend_(backend) {
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed | sfActive;
    options = 0;
    appPaletteKind = backend_.hasColors() ? TAppPalette::color : TAppPalette::monochrome;
    screen_.resize(size.x, size.y);
    const TRect extent = getExtent();
    deskTop_ = insert(std::make_unique<TDeskTop>(deskTopBounds(extent)));
    statusLine_ =
        insert(std::make_unique<TStatusLine>(statusLineBounds(extent), std::vector<TStatusDef>{}));
    menuBar_ = insert(std::make_unique<TMenuBar>(menuBarBounds(extent), makeMenu({})));
    // disabledCommands_ starts empty, which means that all commands are enabled, so the window
    // commands need this first pass.
    updateWindowCommands();
}

TProgram::~TProgram() = default;

TRect TProgram::menuBarBounds(const TRect& extent) {
    return TRect(extent.a.x, extent.a.y, extent.b.x, std::min(extent.b.y, extent.a.y + 1));
}

TRect TProgram::statusLineBounds(const TRect& extent) {
    return TRect(extent.a.x, std::max(extent.a.y, extent.b.y - 1), extent.b.x, extent.b.y);
}

// On an 80x25 screen the menu bar takes row 0, the desktop rows 1 to 23 and the status line row
// 24. With one row, b.y would be 0 and a.y 1; raising b.y to 1 gives an empty desktop instead of
// an inverted rectangle.
TRect TProgram::deskTopBounds(const TRect& extent) {
    TRect r(extent.a.x, extent.a.y + 1, extent.b.x, extent.b.y - 1);
    if (r.b.y < r.a.y) r.b.y = r.a.y;
    return r;
}

template <class V>
void TProgram::replacePart(V*& slot, std::unique_ptr<V> part) {
    // A null part leaves the present one in place.
    if (!part) return;
    // The old part marks the position for the new one, so it may be removed only after the
    // insertion.
    V* fresh = static_cast<V*>(insertBefore(std::move(part), slot));
    if (slot) remove(slot);
    slot = fresh;
}

void TProgram::setMenuBar(std::unique_ptr<TMenuView> menuBar) {
    replacePart(menuBar_, std::move(menuBar));
}

void TProgram::setStatusLine(std::unique_ptr<TStatusLine> statusLine) {
    replacePart(statusLine_, std::move(statusLine));
}

void TProgram::setDeskTop(std::unique_ptr<TDeskTop> deskTop) {
    replacePart(deskTop_, std::move(deskTop));
    updateWindowCommands();
}

void TProgram::run() {
    // Forgets an earlier requestQuit(), which would end this run too. A quit request of the
    // backend is not cleared by this.
    quit_ = false;
    execute();
}

void TProgram::idle() {
    if (statusLine_) statusLine_->update();
}

void TProgram::getEvent(TEvent& event) {
    // Views given to retire() die here. A handler that retires its own view must not fetch another
    // event and then go on using that view.
    retired_.clear();
    if (!pending_.get(event)) {
        flushScreen();
        // The first wait after an event is the short one, so idle work soon follows input; only
        // waits after an idle pass use idleWaitMs().
        const int wait = idledLast_ ? idleWaitMs() : kIdleTimeoutMs;
        if (!mouseRepeat_.due(backend_.nowMs(), event) &&
            !backend_.waitEvent(event, mouseRepeat_.waitMs(wait, backend_.nowMs()))) {
            event.what = evNothing;
            idle();
        }
    }
    // Recorded before a resize is turned into evNothing below, so a resize counts as an event and
    // the next wait is short.
    idledLast_ = event.what == evNothing;
    mouseRepeat_.observe(event, backend_.nowMs());
    if (event.what == evCommand && event.message.command == cmScreenResized) {
        screenResized(backend_.size());
        event.what = evNothing;
    }
    // The status line sees keys and clicks on it first, also while a dialog is modal.
    if (statusLine_) {
        if (event.what == evKeyDown ||
            (event.what == evMouseDown && firstThat([&](TView* v) {
                                              // The click counts only if the status line is the
                                              // front-most visible view under the mouse; a view
                                              // lying over it keeps its clicks.
                                              return (v->state & sfVisible) &&
                                                     v->containsMouse(event);
                                          }) == statusLine_))
            statusLine_->handleEvent(event);
    }
}

void TProgram::eventError(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmQuit) requestQuit();
}

void TProgram::putEvent(const TEvent& event) {
    pending_.put(event);
}

void TProgram::handleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        // Alt+1..Alt+9 select the window with that number.
        const uint8_t c = event.keyDown.charCode();
        const uint8_t scan = event.keyDown.scanCode();
        if (c == 0 && scan >= 0x78 && scan <= 0x80) {
            // The number travels as an integer in the pointer: scan code 0x7A gives 3. If no view
            // clears the broadcast, the key goes on to the group below.
            if (message(deskTop_, evBroadcast, cmSelectWindowNum,
                        reinterpret_cast<void*>(static_cast<intptr_t>(scan - 0x77))))
                clearEvent(event);
        }
    }
    TGroup::handleEvent(event);
    // Tested after the group has handled the event, so a view can take cmQuit first by clearing
    // it.
    if (event.what == evCommand && event.message.command == cmQuit) {
        requestQuit();
        endModal(cmQuit);
        clearEvent(event);
    }
}

TWindow* TProgram::insertWindow(std::unique_ptr<TWindow> window) {
    window = validView(std::move(window));
    // A rejected window is already destroyed here; without a desktop, it is destroyed on return.
    if (!window || !deskTop_) return nullptr;
    return deskTop_->insert(std::move(window));
}

void TProgram::disableCommands(std::initializer_list<uint16_t> commands) {
    for (uint16_t command : commands)
        if (disabledCommands_.insert(command).second) redraw();
}

void TProgram::enableCommands(std::initializer_list<uint16_t> commands) {
    for (uint16_t command : commands)
        if (disabledCommands_.erase(command) != 0) redraw();
}

void TProgram::updateWindowCommands() {
    // The front-most selected one: a modal dialog over a window, else the window.
    auto isSelectedWindow = [](TView* v) {
        return (v->state & sfSelected) && dynamic_cast<TWindow*>(v) != nullptr;
    };
    const TView* selected = deskTop_ ? deskTop_->firstThat(isSelectedWindow) : nullptr;
    // The predicate has already checked the type by dynamic_cast, which makes this static_cast
    // valid, also for nullptr.
    const auto* window = static_cast<const TWindow*>(selected);
    const uint8_t flags = window ? window->flags : 0;
    auto enable = [&](std::initializer_list<uint16_t> commands, bool on) {
        if (on)
            enableCommands(commands);
        else
            disableCommands(commands);
    };
    enable({cmNext, cmPrev}, window != nullptr);
    enable({cmZoom}, flags & wfZoom);
    enable({cmClose}, flags & wfClose);
    enable({cmResize}, flags & (wfMove | wfGrow));
}

bool TProgram::commandEnabled(uint16_t command) const {
    return !disabledCommands_.contains(command);
}

void TProgram::suspend() {
    backend_.suspend();
    mouseRepeat_.reset();
}

void TProgram::resume() {
    backend_.resume();
    redraw();
}

void TProgram::redraw() {
    screenDirty_ = true;
}

void TProgram::flushScreen() {
    if (screenDirty_) {
        screen_.fill(TCell{' ', 0x07});
        renderInto(screen_, TPoint{}, getExtent());
        // Cleared after rendering, so a redraw requested from within a draw() does not make the
        // next flush draw again.
        screenDirty_ = false;
        backend_.flush(screen_);
    }
    TPoint where;
    bool insertMode = true;
    // The cursor is sent on each flush, even if no cell had to be drawn.
    const bool visible = cursorPosition(where, insertMode);
    backend_.setCursor(where, visible, insertMode);
}

void TProgram::screenResized(TPoint newSize) {
    screen_.resize(newSize.x, newSize.y);
    const TRect extent(TPoint{}, newSize);
    // Every standard part is laid out from scratch: rounding in relative growth
    // must not accumulate over many resizes.
    origin = {};
    size = newSize;
    if (menuBar_) menuBar_->changeBounds(menuBarBounds(extent));
    if (statusLine_) statusLine_->changeBounds(statusLineBounds(extent));
    if (deskTop_) deskTop_->changeBounds(deskTopBounds(extent));
    redraw();
}

// A view whose topmost owner is not a program, such as a window not yet inserted, gives nullptr,
// as does a null view.
TProgram* programOf(const TView* view) {
    const TView* top = view;
    while (top && top->owner)
        top = top->owner;
    return dynamic_cast<TProgram*>(const_cast<TView*>(top));
}

}  // namespace tv
