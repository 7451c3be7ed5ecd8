#pragma once
// Turns terminal input into PC key codes and mouse reports into mouse events.
// Both are pure: the terminal backend feeds them what curses reads, tests feed
// them scripted input.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "tv/cp437.h"
#include "tv/event.h"

namespace tv {

class TKeyDecoder {
  public:
    struct Options {
        // The terminal's backspace key sends 0x08 (terminfo kbs), so 0x08 is
        // Backspace and not Ctrl+H.
        bool ctrlHIsBackspace = false;
        // Text arrives as UTF-8; otherwise bytes above 0x7F are ISO 8859-1.
        bool utf8 = true;
    };

    TKeyDecoder() = default;
    explicit TKeyDecoder(Options options) : options_(options) {}

    // One value as wgetch returns it: a byte (0-255) or a curses key code
    // (KEY_F(n), KEY_UP, KEY_BTAB ...). KEY_MOUSE and KEY_RESIZE are the
    // backend's and are ignored here.
    void feed(int input);
    void feed(std::string_view bytes) {
        for (char c : bytes)
            feed(static_cast<int>(static_cast<unsigned char>(c)));
    }
    // The ESC delay passed without more input: a lone ESC is the Esc key, a
    // sequence cut short is dropped.
    void escTimeout();
    // Input that is not yet a key waits: call escTimeout when nothing follows.
    bool pending() const { return state_ != State::ground || utf8_.pending(); }
    // Takes the next decoded key (an evKeyDown event).
    bool next(TEvent& event);

    // A curses key code the terminal description defines beyond the standard
    // ones, named by its terminfo capability (kLFT5, kRIT5, kDC5, kHOM3 ...):
    // binds it to the PC key. False when the name means nothing here.
    bool bindExtendedKey(int code, std::string_view capName);
    void bindKeyCode(int code, uint16_t keyCode) { bound_[code] = keyCode; }

    // Editing keys and their PC codes with modifiers (xterm's modifier bits:
    // 1 Shift, 2 Alt, 4 Ctrl).
    enum class Nav { up, down, left, right, home, end, pgUp, pgDn, ins, del };
    static uint16_t navKey(Nav key, int mods);
    // F1-F12 with modifiers.
    static uint16_t functionKey(int n, int mods);

  private:
    enum class State { ground, esc, csi, ss3, x10Mouse };

    void ground(uint8_t byte);
    void afterEsc(uint8_t byte);
    void cursesKey(int code);
    void finishCsi(uint8_t final);
    void finishSs3(uint8_t final);
    // Arrows, Home, End and F1-F4, as CSI and SS3 sequences end; false for other finals.
    bool emitCursorOrFunctionKey(uint8_t final, int mods);
    void otherKey(int code, int mods);
    void text(char32_t codePoint);
    void emit(uint16_t keyCode) {
        if (keyCode != kbNoKeyCode) out_.push_back(keyCode);
    }

    static constexpr uint16_t kbNoKeyCode = 0;
    static constexpr size_t kMaxSequence = 32;

    Options options_;
    State state_ = State::ground;
    std::string seq_;  // parameter and intermediate bytes of a CSI/SS3 sequence
    bool overlong_ = false;
    int skip_ = 0;  // raw bytes of an X10 mouse report still to swallow
    cp437::Utf8Decoder utf8_;
    std::deque<uint16_t> out_;
    std::map<int, uint16_t> bound_;
};

// The PC key code of a printable ASCII character: the US keyboard's scan code
// of its key with the character.
uint16_t asciiKey(char c);

// Mouse reports (a button pressed or released, the pointer moved) to mouse
// events; tells a double click from two clicks by place and time.
class TMouseDecoder {
  public:
    enum class Report { press, release, move };
    static constexpr uint32_t kDoubleClickMs = 400;

    // button is mbLeftButton or mbRightButton (ignored for move); nowMs a
    // millisecond clock that may wrap. False when the report changes nothing.
    bool decode(Report report, TPoint where, uint8_t button, uint32_t nowMs, TEvent& event);

  private:
    uint8_t held_ = 0;
    TPoint lastWhere_{-1, -1};
    TPoint pressWhere_{-1, -1};
    uint8_t pressButton_ = 0;
    uint32_t pressMs_ = 0;
    bool pressWasDouble_ = false;
    bool havePress_ = false;
};

}  // namespace tv
