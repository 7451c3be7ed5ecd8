#pragma once
// Auto-repeat of a held mouse button: while a button is down, evMouseAuto at the
// mouse's last position, the first after kDelayMs, then every kIntervalMs. The
// scroll bar's arrows and a list dragged beyond its edge step with each one.

#include <cstdint>

#include "tv/core/event.h"

namespace tv {

class TMouseRepeat {
  public:
    static constexpr int32_t kDelayMs = 400;
    static constexpr int32_t kIntervalMs = 50;

    // Follows the buttons through every mouse event handed out; nowMs a
    // millisecond clock that may wrap.
    void observe(const TEvent& event, uint32_t nowMs);
    // Forgets the held buttons (the terminal was handed to another program).
    void reset() { held_ = 0; }
    // How long a wait for input may last, at most idleMs, so the next repeat is not late.
    int waitMs(int idleMs, uint32_t nowMs) const;
    // Gives a repeat when one is due.
    bool due(uint32_t nowMs, TEvent& event);

  private:
    uint8_t held_ = 0;
    TPoint where_;
    uint32_t dueMs_ = 0;
};

}  // namespace tv
