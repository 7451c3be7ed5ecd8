#pragma once
// What the framework needs from a terminal: a screen of cells and a source of events.

#include <cstdint>
#include <string>

#include "tv/core/event.h"
#include "tv/text/screenbuffer.h"

namespace tv {

class TBackend {
  public:
    virtual ~TBackend() = default;

    // Current size of the screen in cells.
    virtual TPoint size() const = 0;
    // Shows the screen; only cells that changed since the last call are written.
    virtual void flush(const TScreenBuffer& screen) = 0;
    // Cursor position in screen coordinates; hidden when visible is false.
    virtual void setCursor(TPoint where, bool visible, bool insertMode) = 0;
    // Waits at most timeoutMs for input. True with the event when one arrived;
    // a resize arrives as the command cmScreenResized (see below).
    virtual bool waitEvent(TEvent& event, int timeoutMs) = 0;
    // A wait ends also as soon as fd is readable (-1: no descriptor). False from a
    // backend that cannot wait on one: its waits end by input or timeout only.
    virtual bool wakeOn(int fd) {
        (void)fd;
        return false;
    }
    // Milliseconds of a monotonic clock that may wrap (take signed differences);
    // mouse auto-repeat is timed by it.
    virtual uint32_t nowMs() const = 0;
    // A request to end the program (hang-up, termination, interrupt) has arrived.
    virtual bool quitRequested() const = 0;
    // Gives the terminal back to child programs, and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Whether the terminal shows colours (else monochrome attributes are used).
    virtual bool hasColors() const = 0;
};

// Command event that the backend delivers when the screen size changed.
inline constexpr uint16_t cmScreenResized = 63;

}  // namespace tv
