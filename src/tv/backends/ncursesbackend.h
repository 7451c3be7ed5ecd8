#pragma once
// The real terminal: ncursesw on the controlling terminal (/dev/tty), so that
// standard output stays free for what start-up prints and can be redirected.
//
// main() should call setlocale(LC_ALL, "") before constructing it; the
// constructor does so itself when the locale is still "C". Only one instance
// may exist at a time. However the program ends (destructor, std::exit,
// an exception escaping main), the terminal is given back in a usable state,
// and cleared when it has no alternate screen to leave.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "tv/backends/backend.h"
#include "tv/backends/keydecoder.h"

namespace tv {

class TNcursesBackend : public TBackend {
  public:
    // Throws std::runtime_error, its text naming the cause, when there is no
    // terminal to take over.
    TNcursesBackend();
    ~TNcursesBackend() override;
    TNcursesBackend(const TNcursesBackend&) = delete;
    TNcursesBackend& operator=(const TNcursesBackend&) = delete;

    TPoint size() const override { return size_; }
    void flush(const TScreenBuffer& screen) override;
    void setCursor(TPoint where, bool visible, bool insertMode) override;
    bool waitEvent(TEvent& event, int timeoutMs) override;
    bool wakeOn(int fd) override {
        wakeFd_ = fd;
        return true;
    }
    uint32_t nowMs() const override;
    bool quitRequested() const override;
    void suspend() override;
    void resume() override;
    bool hasColors() const override { return colors_ > 0; }

  private:
    struct Terminal;  // the curses screen and the files it runs on
    struct Style {
        bool known = false;
        unsigned attrs = 0;
        short pair = 0;
    };

    void enableMouse();
    void handleMouse();
    const Style& styleOf(uint8_t attr);
    short pairFor(int fg, int bg);
    void showCursor();
    void readSize();
    // One value of wgetch: a byte or a curses key code.
    void feedKey(int c);
    // wgetch, waiting at most waitMs; ERR when the wait ended, with woken set when
    // the wake descriptor ended it.
    int readKey(int waitMs, bool& woken);

    std::unique_ptr<Terminal> term_;
    TKeyDecoder keys_;
    // Key codes curses gives at run time to keys the description adds (kLFT5 ...).
    std::map<int, TerminalKeyPress> extendedKeys_;
    TMouseDecoder mouse_;
    std::deque<TEvent> pending_;  // decoded beyond the one handed out
    TPoint size_;
    int wakeFd_ = -1;
    TScreenBuffer shown_;  // what the terminal shows now
    bool repaintAll_ = true;
    bool utf8_ = true;
    int colors_ = 0;  // 0 (monochrome), 8 or 16 usable colours
    int maxPairs_ = 0;
    short nextPair_ = 1;
    std::array<Style, 256> styles_{};
    std::array<short, 256> pairs_{};  // (fg << 4 | bg) -> curses pair, 0 = none yet
    int escDelayMs_ = 25;
    TPoint cursorWhere_{-1, -1};
    int cursorShape_ = -1;  // curs_set value shown: 0 hidden, 1 normal, 2 block
    bool suspended_ = false;
    bool hungUp_ = false;  // the terminal is gone: a quit request
};

}  // namespace tv
