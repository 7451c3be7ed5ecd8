#pragma once
// Events: what happened (class), and the data of that class.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "tv/core/constants.h"
#include "tv/core/geometry.h"

namespace tv {

class TView;

struct MouseEventType {
    TPoint where;  // screen coordinates until a view makes them local
    uint8_t buttons = 0;
    bool doubleClick = false;
    uint8_t wheel = 0;  // mwUp or mwDown with evMouseWheel
};

// Lines (in a list: items; on a scroll bar: steps) one notch of the wheel scrolls.
inline constexpr int kWheelLines = 3;

// The lines a wheel event scrolls: negative upwards.
inline int wheelLines(const MouseEventType& mouse) {
    return mouse.wheel == mwUp ? -kWheelLines : mouse.wheel == mwDown ? kWheelLines : 0;
}

struct KeyDownEvent {
    uint16_t keyCode = 0;  // scan code << 8 | character
    uint8_t charCode() const { return keyCode & 0xFF; }
    uint8_t scanCode() const { return keyCode >> 8; }
};

struct PasteEvent {
    std::string text;  // code page 437, without control characters
};

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;
};

struct TEvent {
    uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;
    PasteEvent paste;

    static TEvent key(uint16_t keyCode) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = keyCode;
        return e;
    }
    static TEvent pasted(std::string text) {
        TEvent e;
        e.what = evPaste;
        e.paste.text = std::move(text);
        return e;
    }
    static TEvent command(uint16_t what, uint16_t command, void* info = nullptr) {
        TEvent e;
        e.what = what;
        e.message.command = command;
        e.message.infoPtr = info;
        return e;
    }
    static TEvent mouseAt(uint16_t what, TPoint where, uint8_t buttons, bool doubleClick = false) {
        TEvent e;
        e.what = what;
        e.mouse.where = where;
        e.mouse.buttons = buttons;
        e.mouse.doubleClick = doubleClick;
        return e;
    }
    static TEvent wheelAt(TPoint where, uint8_t direction, uint8_t buttons = 0) {
        TEvent e = mouseAt(evMouseWheel, where, buttons);
        e.mouse.wheel = direction;
        return e;
    }
};

// Events put by the program for itself, handed out before new input.
class TEventQueue {
  public:
    void put(const TEvent& event) { events_.push_back(event); }
    bool get(TEvent& event) {
        if (events_.empty()) return false;
        event = events_.front();
        events_.pop_front();
        return true;
    }
    bool empty() const { return events_.empty(); }

  private:
    std::deque<TEvent> events_;
};

// Hands an event to a view; the view that consumed it (it clears the event and
// leaves itself in infoPtr) is returned, else nullptr.
TView* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

}  // namespace tv
