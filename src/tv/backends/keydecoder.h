#pragma once
// Turns terminal input into PC key codes (and bracketed pastes into evPaste)
// and mouse reports into mouse events.
// Both are pure: the terminal backend feeds them bytes and the keys it
// recognised, in the decoder's own terms; tests feed them scripted input.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tv/core/event.h"
#include "tv/text/cp437.h"

namespace tv {

// Keys a terminal backend recognised from the terminal's description; the
// function keys and the editing keys each in one run, in this order.
// clang-format off
enum class TerminalKey : uint8_t {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
    BackTab, Backspace, Enter,
};
// clang-format on

// Modifier bits of a key, numbered as xterm does.
inline constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4;

struct TerminalKeyPress {
    TerminalKey key;
    int mods = 0;
    bool operator==(const TerminalKeyPress&) const = default;
};

// The key a terminfo capability for a modified editing key names (kLFT5 is
// Ctrl+Left, kHOM3 Alt+Home ...); nothing for other names.
std::optional<TerminalKeyPress> terminfoKey(std::string_view capName);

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

    // One byte of what the terminal sent.
    void feed(uint8_t byte);
    void feed(std::string_view bytes) {
        for (char c : bytes)
            feed(static_cast<uint8_t>(c));
    }
    // A key the backend recognised as a whole.
    void feed(TerminalKeyPress press);
    // The ESC delay passed without more input: a lone ESC is the Esc key, a
    // sequence cut short is dropped, a paste ends with what arrived of it.
    void escTimeout();
    // Input that is not yet a key waits: call escTimeout when nothing follows.
    bool pending() const { return state_ != State::ground || utf8_.pending(); }
    // How long to wait for more input before escTimeout, for a source that hands
    // out an ESC only once escDelayMs passed or more followed (as curses does): a
    // lone ESC has waited already, a sequence begun waits for its rest, a paste
    // for its end marker a little longer.
    int waitMs(int escDelayMs) const;
    // Takes the next decoded event (evKeyDown or evPaste).
    bool next(TEvent& event);

    // The PC key code of a key with modifiers; 0 where a PC has none.
    static uint16_t keyCode(TerminalKeyPress press);

  private:
    enum class State { ground, esc, csi, ss3, x10Mouse, paste };

    void ground(uint8_t byte);
    void afterEsc(uint8_t byte);
    void finishCsi(uint8_t final);
    void finishSs3(uint8_t final);
    // Arrows, Home, End and F1-F4, as CSI and SS3 sequences end; false for other finals.
    bool emitCursorOrFunctionKey(uint8_t final, int mods);
    void otherKey(int code, int mods);
    void text(char32_t codePoint) { emit(textKey(codePoint)); }
    // The key a typed character is; kbNoKeyCode for a control character or one
    // that code page 437 lacks.
    static uint16_t textKey(char32_t codePoint);
    void emit(uint16_t keyCode) {
        if (keyCode != kbNoKeyCode) out_.push_back(TEvent::key(keyCode));
    }
    void pasteByte(uint8_t byte);
    void pasteText(uint8_t byte);
    void endPaste();

    static constexpr uint16_t kbNoKeyCode = 0;
    static constexpr size_t kMaxSequence = 32;
    static constexpr size_t kMaxPaste = 65536;
    static constexpr int kPasteSilenceMs = 500;

    Options options_;
    State state_ = State::ground;
    std::string seq_;  // parameter and intermediate bytes of a CSI/SS3 sequence
    bool overlong_ = false;
    int skip_ = 0;  // raw bytes of an X10 mouse report still to swallow
    cp437::Utf8Decoder utf8_;
    std::string paste_;    // the text of a paste so far
    size_t pasteEnd_ = 0;  // bytes of the end marker seen so far
    std::deque<TEvent> out_;
};

// The PC key code of a printable ASCII character: the US keyboard's scan code
// of its key with the character.
uint16_t asciiKey(char c);

// Mouse reports (a button pressed or released, the pointer moved) to mouse
// events; tells a double click from two clicks by place and time.
class TMouseDecoder {
  public:
    enum class Report { press, release, move, wheelUp, wheelDown };
    static constexpr uint32_t kDoubleClickMs = 400;

    // button is mbLeftButton or mbRightButton (ignored for move and wheel); nowMs a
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
