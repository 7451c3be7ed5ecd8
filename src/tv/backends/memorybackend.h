#pragma once
// A terminal in memory for tests: scripted input, the screen read back as text.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tv/backends/backend.h"

namespace tv {

class TMemoryBackend : public TBackend {
  public:
    explicit TMemoryBackend(TPoint size = {80, 25});

    TPoint size() const override { return size_; }
    void flush(const TScreenBuffer& screen) override;
    void setCursor(TPoint where, bool visible, bool insertMode) override;
    bool waitEvent(TEvent& event, int timeoutMs) override;
    uint32_t nowMs() const override { return timeMs; }
    bool quitRequested() const override { return quit_; }
    void suspend() override { ++suspendCount; }
    void resume() override { ++resumeCount; }
    bool hasColors() const override { return colors_; }

    // Script.
    void pushEvent(const TEvent& event) { input_.push_back(event); }
    void pushKey(uint16_t keyCode) { pushEvent(TEvent::key(keyCode)); }
    // count waits that time out (idle passes) before the next scripted event.
    void pushIdle(int count);
    // A press and release of a button at a screen position.
    void pushClick(TPoint where, uint8_t buttons = 0x01, bool doubleClick = false);
    void pushResize(TPoint newSize);
    void pushWheel(TPoint where, uint8_t direction) {
        pushEvent(TEvent::wheelAt(where, direction));
    }
    void pushPaste(std::string text) { pushEvent(TEvent::pasted(std::move(text))); }
    void requestQuit() { quit_ = true; }
    void setColors(bool colors) { colors_ = colors; }
    // Number of timeouts (idle passes) to report before a quit request is raised
    // once the script has run out; a safety net so a test never hangs.
    int idleLimit = 1000;

    // What the screen showed at the last flush.
    const TScreenBuffer& screen() const { return shown_; }
    std::string row(int y) const { return shown_.rowText(y); }
    std::vector<std::string> rows() const;
    // True when the text appears somewhere on the screen.
    bool contains(const std::string& text) const;
    TCell cell(int x, int y) const { return shown_.at(x, y); }

    // The clock: scripted events take no time, each wait that times out (an idle
    // pass) lasts its whole timeout.
    uint32_t timeMs = 0;
    TPoint cursorPos;
    bool cursorVisible = false;
    int flushCount = 0;
    int idlePasses = 0;
    int suspendCount = 0;
    int resumeCount = 0;

  private:
    TPoint size_;
    std::deque<TEvent> input_;
    TScreenBuffer shown_;
    bool quit_ = false;
    bool colors_ = true;
};

}  // namespace tv
