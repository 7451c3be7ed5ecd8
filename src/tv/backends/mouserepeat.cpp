/*
 * Times the repeats of a held button: observe records buttons, place and first due time, waitMs
 * shortens the wait to match, and due builds the event and sets the next time.
 */
#include "tv/backends/mouserepeat.h"

#include <algorithm>

namespace tv {

void TMouseRepeat::observe(const TEvent& event, uint32_t nowMs) {
    if (!(event.what & (evMouseDown | evMouseUp | evMouseMove))) return;
    // Moves and releases leave the due time alone, so dragging does not delay the repeat.
    if (event.what == evMouseDown) dueMs_ = nowMs + kDelayMs;
    held_ = event.mouse.buttons;
    where_ = event.mouse.where;
}

int TMouseRepeat::waitMs(int idleMs, uint32_t nowMs) const {
    if (held_ == 0) return idleMs;
    // The signed difference survives a clock wrap: due at 5 with now 0xFFFFFFFB gives 10 ms. An
    // overdue repeat gives 0.
    return std::clamp<int32_t>(static_cast<int32_t>(dueMs_ - nowMs), 0, idleMs);
}

bool TMouseRepeat::due(uint32_t nowMs, TEvent& event) {
    if (held_ == 0 || static_cast<int32_t>(nowMs - dueMs_) < 0) return false;
    event = TEvent::mouseAt(evMouseAuto, where_, held_);
    // Counted from now: a busy program gets no burst of repeats afterwards.
    dueMs_ = nowMs + kIntervalMs;
    return true;
}

}  // namespace tv
