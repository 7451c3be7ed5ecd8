#include "tv/backends/keydecoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tv/core/keys.h"

namespace tv {

namespace {

constexpr int kShift = kModShift, kAlt = kModAlt, kCtrl = kModCtrl;

// Key codes of the editing keys Up..Del: plain, with Ctrl, with Alt.
constexpr std::array<std::array<uint16_t, 3>, 10> kNavCodes = {{
    {0x4800, 0x8D00, 0x9800},  // up
    {0x5000, 0x9100, 0xA000},  // down
    {0x4B00, 0x7300, 0x9B00},  // left
    {0x4D00, 0x7400, 0x9D00},  // right
    {0x4700, 0x7700, 0x9700},  // home
    {0x4F00, 0x7500, 0x9F00},  // end
    {0x4900, 0x8400, 0x9900},  // page up
    {0x5100, 0x7600, 0xA100},  // page down
    {0x5200, 0x9200, 0xA200},  // insert
    {0x5300, 0x0600, 0xA300},  // delete
}};

// US keyboard scan codes of the printable ASCII characters 0x20-0x7E.
constexpr uint8_t kAsciiScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

bool isLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Alt with a letter, digit, '-' or '='; 0 for keys a PC has no Alt code for.
uint16_t altOf(int c) {
    if (isLetter(c) || (c >= '0' && c <= '9')) return altKeyOf(static_cast<char>(c));
    if (c == '-') return 0x8200;
    if (c == '=') return 0x8300;
    if (c == ' ') return kbAltSpace;
    return 0;
}

// Splits "a;b:c;d" into numbers; a field's sub-parameters after ':' are
// ignored, empty fields are 0.
std::vector<int> parseParams(const std::string& seq) {
    std::vector<int> fields(1, 0);
    bool inSub = false;
    for (char c : seq) {
        if (c == ';') {
            fields.push_back(0);
            inSub = false;
        } else if (c == ':') {
            inSub = true;
        } else if (c >= '0' && c <= '9' && !inSub) {
            int& f = fields.back();
            if (f < 100000) f = f * 10 + (c - '0');
        }
    }
    return fields;
}

// xterm's modifier parameter (1 + bits) to the bits.
int modsOf(const std::vector<int>& fields, size_t index) {
    if (index >= fields.size() || fields[index] < 1) return 0;
    return (fields[index] - 1) & 0x0F;
}

// F1-F12 with modifiers.
uint16_t functionKey(int n, int mods) {
    if (n >= 1 && n <= 10) {
        const int base = (mods & kCtrl)    ? 0x5E
                         : (mods & kAlt)   ? 0x68
                         : (mods & kShift) ? 0x54
                                           : 0x3B;
        return static_cast<uint16_t>((base + n - 1) << 8);
    }
    if (n == 11 || n == 12) {
        const int base = (mods & kCtrl)    ? 0x89
                         : (mods & kAlt)   ? 0x8B
                         : (mods & kShift) ? 0x87
                                           : 0x85;
        return static_cast<uint16_t>((base + n - 11) << 8);
    }
    return 0;
}

}  // namespace

uint16_t asciiKey(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return 0;
    return static_cast<uint16_t>(kAsciiScan[u - 0x20] << 8 | u);
}

uint16_t TKeyDecoder::keyCode(TerminalKeyPress press) {
    const auto k = static_cast<int>(press.key);
    if (press.key <= TerminalKey::F12)
        return functionKey(k - static_cast<int>(TerminalKey::F1) + 1, press.mods);
    if (press.key <= TerminalKey::Del) {
        const auto& codes = kNavCodes[static_cast<size_t>(k - static_cast<int>(TerminalKey::Up))];
        if (press.mods & kCtrl) return codes[1];
        if (press.mods & kAlt) return codes[2];
        return codes[0];
    }
    switch (press.key) {
        case TerminalKey::BackTab:
            return kbShiftTab;
        case TerminalKey::Backspace:
            return kbBack;
        case TerminalKey::Enter:
            return kbEnter;
        default:
            return 0;
    }
}

bool TKeyDecoder::next(TEvent& event) {
    if (out_.empty()) return false;
    event = std::move(out_.front());
    out_.pop_front();
    return true;
}

int TKeyDecoder::waitMs(int escDelayMs) const {
    switch (state_) {
        case State::esc:
            return 0;
        case State::paste:
            return std::max(escDelayMs, kPasteSilenceMs);
        default:
            return escDelayMs;
    }
}

void TKeyDecoder::feed(TerminalKeyPress press) {
    // Inside a paste only its text counts, never a key.
    if (state_ == State::paste) return;
    // A key recognised as a whole ends whatever sequence was open. A lone ESC
    // before it was the Esc key: typed ahead (or pasted), not an Alt prefix.
    if (state_ == State::esc) emit(kbEsc);
    state_ = State::ground;
    utf8_.reset();
    emit(keyCode(press));
}

void TKeyDecoder::feed(uint8_t byte) {
    switch (state_) {
        case State::ground:
            ground(byte);
            break;
        case State::esc:
            afterEsc(byte);
            break;
        case State::csi:
        case State::ss3:
            if (byte >= 0x20 && byte <= 0x3F) {
                // Parameters and intermediates; an endless one is consumed but dropped.
                if (seq_.size() < kMaxSequence)
                    seq_.push_back(static_cast<char>(byte));
                else
                    overlong_ = true;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                const State was = state_;
                state_ = State::ground;
                if (!overlong_) {
                    if (was == State::csi)
                        finishCsi(byte);
                    else
                        finishSs3(byte);
                }
            } else {
                // Not part of any sequence: the broken one is dropped, the byte
                // is a key of its own.
                state_ = State::ground;
                ground(byte);
            }
            break;
        case State::x10Mouse:
            if (--skip_ == 0) state_ = State::ground;
            break;
        case State::paste:
            pasteByte(byte);
            break;
    }
}

void TKeyDecoder::pasteByte(uint8_t byte) {
    static constexpr std::string_view kEnd = "\x1b[201~";
    if (byte == static_cast<uint8_t>(kEnd[pasteEnd_])) {
        if (++pasteEnd_ == kEnd.size()) endPaste();
        return;
    }
    // What looked like the start of the end marker was text after all.
    for (size_t i = 0; i < pasteEnd_; ++i)
        pasteText(static_cast<uint8_t>(kEnd[i]));
    pasteEnd_ = 0;
    if (byte == static_cast<uint8_t>(kEnd[0]))
        pasteEnd_ = 1;
    else
        pasteText(byte);
}

void TKeyDecoder::pasteText(uint8_t byte) {
    char32_t codePoint = byte;  // ISO 8859-1 is the first 256 code points
    if (options_.utf8 && byte >= 0x80) {
        const auto cp = utf8_.feed(byte);
        if (!cp) return;
        codePoint = *cp;
    } else if (byte < 0x80) {
        utf8_.reset();
    }
    // Line ends, tabs and other control characters are dropped: a paste is text only.
    const uint16_t key = textKey(codePoint);
    if (key != kbNoKeyCode && paste_.size() < kMaxPaste)
        paste_.push_back(static_cast<char>(key & 0xFF));
}

void TKeyDecoder::endPaste() {
    state_ = State::ground;
    pasteEnd_ = 0;
    utf8_.reset();
    if (!paste_.empty()) out_.push_back(TEvent::pasted(std::move(paste_)));
    paste_.clear();
}

void TKeyDecoder::escTimeout() {
    if (state_ == State::paste) {
        endPaste();  // its end marker is lost: what came of it is still a paste
        return;
    }
    if (state_ == State::esc) emit(kbEsc);
    // ESC O alone is Alt+Shift+O.
    if (state_ == State::ss3 && seq_.empty()) emit(altKeyOf('O'));
    state_ = State::ground;
    utf8_.reset();
}

void TKeyDecoder::ground(uint8_t byte) {
    if (byte >= 0x80) {
        if (!options_.utf8) {
            text(byte);  // ISO 8859-1 is the first 256 code points
            return;
        }
        if (const auto cp = utf8_.feed(byte)) text(*cp);
        return;
    }
    utf8_.reset();  // a character cut short by ASCII is dropped
    switch (byte) {
        case 0x1B:
            state_ = State::esc;
            return;
        case 0x0D:
            emit(kbEnter);
            return;
        case 0x0A:
            emit(kbCtrlEnter);
            return;
        case 0x09:
            emit(kbTab);
            return;
        case 0x7F:
            emit(kbBack);
            return;
        case 0x08:
            emit(options_.ctrlHIsBackspace ? uint16_t{kbBack} : ctrlKeyOf('H'));
            return;
        case 0x00:
            emit(0x0300);  // Ctrl+@ / Ctrl+Space
            return;
        case 0x1C:
            emit(0x2B1C);  // Ctrl+Backslash
            return;
        case 0x1D:
            emit(0x1B1D);  // Ctrl+]
            return;
        case 0x1E:
            emit(0x071E);  // Ctrl+^
            return;
        case 0x1F:
            emit(0x0C1F);  // Ctrl+_
            return;
        default:
            break;
    }
    if (byte < 0x20)
        emit(ctrlKeyOf(static_cast<char>('@' + byte)));
    else
        emit(asciiKey(static_cast<char>(byte)));
}

void TKeyDecoder::afterEsc(uint8_t byte) {
    state_ = State::ground;
    switch (byte) {
        case '[':
            state_ = State::csi;
            seq_.clear();
            overlong_ = false;
            return;
        case 'O':
            state_ = State::ss3;
            seq_.clear();
            overlong_ = false;
            return;
        case 0x1B:
            // The first ESC was the Esc key; the second may start a sequence.
            emit(kbEsc);
            state_ = State::esc;
            return;
        case 0x0D:
            emit(0x1C00);  // Alt+Enter
            return;
        case 0x7F:
        case 0x08:
            emit(0x0E00);  // Alt+Backspace
            return;
        case 0x09:
            emit(0xA500);  // Alt+Tab
            return;
        default:
            break;
    }
    if (byte >= 0x80) {
        ground(byte);  // Alt with a non-ASCII character: the character counts
        return;
    }
    if (byte < 0x20) {
        // No Alt form: the Esc key was pressed just before this one.
        emit(kbEsc);
        ground(byte);
        return;
    }
    emit(altOf(byte));
}

void TKeyDecoder::finishCsi(uint8_t final) {
    // Private (ESC [ < ..., ESC [ ? ...) and intermediate forms are reports
    // and modes, never keys.
    for (char c : seq_)
        if (c < 0x30 || c == '<' || c == '=' || c == '>' || c == '?') return;
    if (final == 'M' && seq_.empty()) {
        // An X10 mouse report the backend did not take: three raw bytes follow.
        state_ = State::x10Mouse;
        skip_ = 3;
        return;
    }
    const std::vector<int> f = parseParams(seq_);
    const int mods = modsOf(f, 1);
    if (emitCursorOrFunctionKey(final, mods)) return;
    switch (final) {
        case 'Z':
            emit(kbShiftTab);
            return;
        case 'u':
            otherKey(f[0], mods);
            return;  // kitty keyboard protocol
        case '~':
            break;
        default:
            return;
    }
    switch (f[0]) {
        case 1:
        case 7:
            emit(keyCode({TerminalKey::Home, mods}));
            return;
        case 4:
        case 8:
            emit(keyCode({TerminalKey::End, mods}));
            return;
        case 2:
            emit(keyCode({TerminalKey::Ins, mods}));
            return;
        case 3:
            emit(keyCode({TerminalKey::Del, mods}));
            return;
        case 5:
            emit(keyCode({TerminalKey::PgUp, mods}));
            return;
        case 6:
            emit(keyCode({TerminalKey::PgDn, mods}));
            return;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            emit(functionKey(f[0] - 10, mods));
            return;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            emit(functionKey(f[0] - 11, mods));
            return;
        case 23:
        case 24:
            emit(functionKey(f[0] - 12, mods));
            return;
        case 27:  // xterm modifyOtherKeys: CSI 27 ; mods ; code ~
            if (f.size() >= 3) otherKey(f[2], mods);
            return;
        case 200:  // bracketed paste: text up to CSI 201 ~
            state_ = State::paste;
            paste_.clear();
            pasteEnd_ = 0;
            utf8_.reset();
            return;
        default:
            return;
    }
}

bool TKeyDecoder::emitCursorOrFunctionKey(uint8_t final, int mods) {
    // The finals CSI and SS3 share: arrows, Home, End and F1-F4.
    switch (final) {
        case 'A':
            emit(keyCode({TerminalKey::Up, mods}));
            return true;
        case 'B':
            emit(keyCode({TerminalKey::Down, mods}));
            return true;
        case 'C':
            emit(keyCode({TerminalKey::Right, mods}));
            return true;
        case 'D':
            emit(keyCode({TerminalKey::Left, mods}));
            return true;
        case 'H':
            emit(keyCode({TerminalKey::Home, mods}));
            return true;
        case 'F':
            emit(keyCode({TerminalKey::End, mods}));
            return true;
        case 'P':
            emit(functionKey(1, mods));
            return true;
        case 'Q':
            emit(functionKey(2, mods));
            return true;
        case 'R':
            emit(functionKey(3, mods));
            return true;
        case 'S':
            emit(functionKey(4, mods));
            return true;
        default:
            return false;
    }
}

void TKeyDecoder::finishSs3(uint8_t final) {
    // Some terminals put the modifier here too (ESC O 5 R).
    const std::vector<int> f = parseParams(seq_);
    const int mods = f.size() > 1 ? modsOf(f, 1) : modsOf(f, 0);
    if (emitCursorOrFunctionKey(final, mods)) return;
    switch (final) {
        case 'M':
            emit(kbEnter);  // keypad Enter
            return;
        default:
            break;
    }
    // Keypad in application mode: ESC O j..y are * + , - . / 0-9.
    if (final >= 'j' && final <= 'y') emit(asciiKey(static_cast<char>(final - 0x40)));
}

void TKeyDecoder::otherKey(int code, int mods) {
    const bool ctrl = mods & kCtrl, alt = mods & kAlt, shift = mods & kShift;
    switch (code) {
        case 13:
            emit(ctrl ? uint16_t{kbCtrlEnter} : alt ? uint16_t{0x1C00} : uint16_t{kbEnter});
            return;
        case 8:
        case 127:
            emit(ctrl ? uint16_t{kbCtrlBack} : alt ? uint16_t{0x0E00} : uint16_t{kbBack});
            return;
        case 9:
            emit(shift ? uint16_t{kbShiftTab} : ctrl ? uint16_t{0x9400} : uint16_t{kbTab});
            return;
        case 27:
            emit(kbEsc);
            return;
        default:
            break;
    }
    if (code <= 0x20 || code == 0x7F || code > 0x10FFFF) return;
    if (ctrl && isLetter(code)) {
        emit(ctrlKeyOf(static_cast<char>(code)));
    } else if (alt && code < 0x80) {
        emit(altOf(code));
    } else if (code < 0x80) {
        const char c = static_cast<char>(shift && code >= 'a' && code <= 'z' ? code - 0x20 : code);
        emit(asciiKey(c));
    } else {
        text(static_cast<char32_t>(code));
    }
}

uint16_t TKeyDecoder::textKey(char32_t codePoint) {
    if (codePoint < 0x80) {
        if (codePoint >= 0x20 && codePoint < 0x7F) return asciiKey(static_cast<char>(codePoint));
        return kbNoKeyCode;
    }
    // Beyond ASCII there is no key to name: the character alone, also where its byte
    // is a control code (U+00A7 is 0x15, typed text, not Ctrl+U).
    if (const auto byte = cp437::fromUnicode(codePoint)) return textKeyOf(*byte);
    return kbNoKeyCode;
}

std::optional<TerminalKeyPress> terminfoKey(std::string_view capName) {
    static constexpr std::pair<std::string_view, TerminalKey> kNames[] = {
        {"kUP", TerminalKey::Up},     {"kDN", TerminalKey::Down},  {"kLFT", TerminalKey::Left},
        {"kRIT", TerminalKey::Right}, {"kHOM", TerminalKey::Home}, {"kEND", TerminalKey::End},
        {"kPRV", TerminalKey::PgUp},  {"kNXT", TerminalKey::PgDn}, {"kIC", TerminalKey::Ins},
        {"kDC", TerminalKey::Del},
    };
    if (capName.size() < 2) return std::nullopt;
    // The digit is xterm's modifier parameter: 1 + the modifier bits.
    const char digit = capName.back();
    if (digit < '2' || digit > '8') return std::nullopt;
    const std::string_view base = capName.substr(0, capName.size() - 1);
    for (const auto& [name, key] : kNames)
        if (name == base) return TerminalKeyPress{key, digit - '1'};
    return std::nullopt;
}

bool TMouseDecoder::decode(Report report, TPoint where, uint8_t button, uint32_t nowMs,
                           TEvent& event) {
    switch (report) {
        case Report::press: {
            const bool isDouble =
                havePress_ && !pressWasDouble_ && button == pressButton_ && where == pressWhere_ &&
                static_cast<int32_t>(nowMs - pressMs_) >= 0 && nowMs - pressMs_ <= kDoubleClickMs;
            havePress_ = true;
            pressWasDouble_ = isDouble;
            pressButton_ = button;
            pressWhere_ = where;
            pressMs_ = nowMs;
            held_ |= button;
            lastWhere_ = where;
            event = TEvent::mouseAt(evMouseDown, where, held_, isDouble);
            return true;
        }
        case Report::release:
            if (!(held_ & button)) return false;
            held_ &= static_cast<uint8_t>(~button);
            lastWhere_ = where;
            event = TEvent::mouseAt(evMouseUp, where, held_);
            return true;
        case Report::move:
            if (where == lastWhere_) return false;
            lastWhere_ = where;
            event = TEvent::mouseAt(evMouseMove, where, held_);
            return true;
        case Report::wheelUp:
        case Report::wheelDown:
            event = TEvent::wheelAt(where, report == Report::wheelUp ? mwUp : mwDown, held_);
            return true;
    }
    return false;
}

}  // namespace tv
