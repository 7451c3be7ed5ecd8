/*
 * Adds word movement and focus keys to the input line, and builds a numeric line on top. The
 * numeric line filters characters as they are typed, but judges the whole number only on Tab or
 * when the dialog asks whether it is valid. Both go through rejectOutOfRange, which shows the
 * message and brings the user back to the line. Values enter and leave through the transfer record
 * as 32-bit integers.
 */
#include "uisupport/extinputline.h"

#include <cctype>
#include <cstdio>

#include "tv/controls/label.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "uisupport/extdialog.h"
#include "uisupport/messagebox.h"
#include "uisupport/numbers.h"

namespace uisupport {

using namespace tv;

namespace {
bool isWordChar(char c) {
    // The cast matters: isalnum is undefined for negative values, which a plain char above 127 may
    // have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string hexText(int32_t value) {
    char b[16];
    // Negative numbers come out in two's complement: -1 gives FFFFFFFF.
    std::snprintf(b, sizeof b, "%X", static_cast<uint32_t>(value));
    return b;
}
}  // namespace

// Skips the separators to the left, then the word itself. In "ab cd" position 5 gives 3, and 3
// gives 0; at 0 it stays.
int TExtInputLine::wordStartBefore(int pos) const {
    while (pos > 0 && !isWordChar(data[pos - 1]))
        --pos;
    while (pos > 0 && isWordChar(data[pos - 1]))
        --pos;
    return pos;
}

// Skips the rest of the word, then the separators: in "ab  cd" position 0 gives 4. Without a
// further word the result is the end of the text.
int TExtInputLine::wordStartAfter(int pos) const {
    const int n = static_cast<int>(data.size());
    while (pos < n && isWordChar(data[pos]))
        ++pos;
    while (pos < n && !isWordChar(data[pos]))
        ++pos;
    return pos;
}

void TExtInputLine::handleEvent(TEvent& event) {
    if (event.what == evKeyDown && (state & sfSelected)) {
        switch (event.keyDown.keyCode) {
            case kbUp:
                focusNeighbour(*this, false);
                clearEvent(event);
                return;
            case kbDown:
                focusNeighbour(*this, true);
                clearEvent(event);
                return;
            case kbCtrlLeft:
                moveCursor(wordStartBefore(curPos));
                update();
                clearEvent(event);
                return;
            case kbCtrlRight:
                moveCursor(wordStartAfter(curPos));
                update();
                clearEvent(event);
                return;
            case kbCtrlBack:
                deleteRange(wordStartBefore(curPos), curPos);
                update();
                clearEvent(event);
                return;
            default:
                break;
        }
    }
    TInputLine::handleEvent(event);
}

void TExtInputLine::draw() {
    TInputLine::draw();
    if (!(state & sfDisabled) || !target_.screen) return;
    // Repaint the drawn cells with light grey on their own background.
    const TRect area = getClipRect();
    for (int y = area.a.y; y < area.b.y; ++y)
        for (int x = area.a.x; x < area.b.x; ++x) {
            TCell& cell = target_.screen->at(target_.origin.x + x, target_.origin.y + y);
            // The high four bits hold the background and stay: 0x1F becomes 0x17.
            cell.attr = static_cast<uint8_t>((cell.attr & 0xF0) | 0x07);
        }
}

TNumInputLine::TNumInputLine(const TRect& bounds, int maxLen, int32_t aLowest, int32_t aHighest,
                             uint32_t aFlags)
    : TExtInputLine(bounds, maxLen), lowest(aLowest), highest(aHighest), flags(aFlags) {
    // The order matters, as each flag brings in the next: 8 alone becomes 12 here and 13 on the
    // next line.
    if (flags & nfHexOnly) flags |= nfShowHex;
    if (flags & nfShowHex) flags |= nfHexDollar;
}

bool TNumInputLine::acceptChar(uint8_t& ch) {
    // ch is a reference, so the caller gets the upper-case character back.
    ch = static_cast<uint8_t>(std::toupper(ch));
    if (ch >= '0' && ch <= '9') return true;
    if (ch == '-') return curPos == 0 && lowest < 0;
    if (ch == '$') return (flags & nfHexDollar) != 0;
    // Without nfHexOnly a hexadecimal letter needs a "$" already in the line: F is refused after
    // "12" but taken after "$12".
    if (ch >= 'A' && ch <= 'F') return (flags & nfHexOnly) || data.find('$') != std::string::npos;
    return false;
}

std::optional<int32_t> TNumInputLine::parsed() const {
    std::string text;
    // A hexadecimal-only line holds no "$", so it is added for parseInt: "1F" is read as "$1F",
    // which is 31.
    if (flags & nfHexOnly) text.push_back('$');
    text.append(data.empty() && (flags & nfEmptyZero) ? std::string_view("0")
                                                      : std::string_view(data));
    return parseInt(text);
}

std::optional<int32_t> TNumInputLine::value() const {
    const std::optional<int32_t> v = parsed();
    // Text that is no number and a number out of range give the same empty result; both limits
    // themselves are allowed.
    if (!v || *v < lowest || *v > highest) return std::nullopt;
    return v;
}

std::string TNumInputLine::rangeMessage() const {
    std::string label;
    if (owner) {
        owner->forEach([&](TView* v) {
            // The line's name comes from the label linked to it, without the "~" marks of its hot
            // key. With no such label the message starts at the line break.
            if (auto* l = dynamic_cast<TLabel*>(v); l && l->link == this) {
                for (char c : l->text)
                    if (c != '~') label.push_back(c);
            }
        });
    }
    auto bound = [&](int32_t n) {
        // With nfHexDollar 255 becomes "255($FF)", with nfHexOnly "255(FF)".
        std::string text = IntToStr(n);
        if (flags & nfHexDollar) {
            text += '(';
            if (!(flags & nfHexOnly)) text += '$';
            text += hexText(n);
            text += ')';
        }
        return text;
    };
    std::string message;
    if (!label.empty()) message.append("\"").append(label).append("\"");
    message.append("\r\nValue not within range ")
        .append(bound(lowest))
        .append(" to ")
        .append(bound(highest));
    return message;
}

bool TNumInputLine::rejectOutOfRange() {
    if (value()) return false;
    if (TProgram* program = programOf(this); program && program->deskTop())
        MessageBoxHelp(*program->deskTop(), rangeMessage(), {}, mfError | mfOKButton, hcNoContext);
    // The check may come from another control, such as the OK button, so the focus is brought back
    // here.
    select();
    selectAll(true);
    return true;
}

void TNumInputLine::handleEvent(TEvent& event) {
    if (event.what == evKeyDown && (state & sfSelected) &&
        (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab)) {
        if (rejectOutOfRange()) {
            // The cleared Tab never reaches the code that moves the focus, so the user stays in
            // the line.
            clearEvent(event);
            return;
        }
    }
    TExtInputLine::handleEvent(event);
}

bool TNumInputLine::valid(uint16_t command) {
    // Cancelling must work with a bad number in the line, and cmValid is the framework's check of
    // a newly built view, where no message belongs.
    if (command == cmCancel || command == cmValid) return TExtInputLine::valid(command);
    return !rejectOutOfRange() && TExtInputLine::valid(command);
}

void TNumInputLine::getData(TDataRecord& record) const {
    // Takes the parsed number without the range check; text that is no number gives 0.
    record.emplace_back(parsed().value_or(0));
}

void TNumInputLine::setData(const TDataRecord& record, size_t& pos) {
    if (pos >= record.size()) return;
    // pos moves on even when the entry has another type, so the next control still finds its own.
    // Such an entry counts as 0 and is then clamped: a range of 1 to 10 shows 1.
    const auto* v = std::get_if<int32_t>(&record[pos++]);
    const int32_t n = std::clamp(v ? *v : 0, lowest, highest);
    std::string text;
    if (flags & nfShowHex) {
        if (!(flags & nfHexOnly)) text = "$";
        text += hexText(n);
    } else {
        text = IntToStr(n);
    }
    if (static_cast<int>(text.size()) > maxLen) text.resize(std::max(0, maxLen));
    setText(std::move(text));
}

}  // namespace uisupport
