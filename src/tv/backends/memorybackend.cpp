/*
 * Plays back a queue of scripted events and keeps a copy of the last flushed screen for reading
 * back. The push calls append to the queue and waitEvent takes from its front, so events come out
 * in script order. A wait that gives no event advances the clock by its whole timeout.
 */
#include "tv/backends/memorybackend.h"

namespace tv {

TMemoryBackend::TMemoryBackend(TPoint size) : size_(size), shown_(size.x, size.y) {}

void TMemoryBackend::flush(const TScreenBuffer& screen) {
    shown_ = screen;
    ++flushCount;
}

void TMemoryBackend::setCursor(TPoint where, bool visible, bool) {
    cursorPos = where;
    cursorVisible = visible;
}

bool TMemoryBackend::waitEvent(TEvent& event, int timeoutMs) {
    if (!input_.empty()) {
        event = input_.front();
        input_.pop_front();
        // An empty event is a scripted timeout: it uses up one wait and is not handed out as
        // input.
        if (event.what == evNothing) {
            ++idlePasses;
            timeMs += static_cast<uint32_t>(timeoutMs);
            return false;
        }
        // The new size counts from the wait that delivers the event, not from pushResize; shown_
        // keeps its old dimensions until the next flush.
        if (event.what == evCommand && event.message.command == cmScreenResized)
            size_ = {event.mouse.where.x, event.mouse.where.y};
        return true;
    }
    // Scripted idles count towards the limit too: after 10 of them, with idleLimit 1000, the 990th
    // wait on an empty queue raises quit.
    if (++idlePasses >= idleLimit) quit_ = true;
    timeMs += static_cast<uint32_t>(timeoutMs);
    return false;
}

void TMemoryBackend::pushIdle(int count) {
    for (int i = 0; i < count; ++i)
        input_.push_back(TEvent{});
}

void TMemoryBackend::pushClick(TPoint where, uint8_t buttons, bool doubleClick) {
    pushEvent(TEvent::mouseAt(evMouseDown, where, buttons, doubleClick));
    pushEvent(TEvent::mouseAt(evMouseUp, where, 0));
}

void TMemoryBackend::pushResize(TPoint newSize) {
    TEvent e = TEvent::command(evCommand, cmScreenResized);
    e.mouse.where = newSize;  // carried to waitEvent, which takes the new size
    pushEvent(e);
}

std::vector<std::string> TMemoryBackend::rows() const {
    std::vector<std::string> result;
    for (int y = 0; y < shown_.height(); ++y)
        result.push_back(shown_.rowText(y));
    return result;
}

bool TMemoryBackend::contains(const std::string& text) const {
    for (int y = 0; y < shown_.height(); ++y)
        if (shown_.rowText(y).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace tv
