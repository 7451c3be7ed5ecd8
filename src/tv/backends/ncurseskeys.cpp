/*
 * Translates curses key codes into the key and modifier pairs that the key decoder works with.
 * Function keys are computed from their number; the other codes go through a fixed table in which
 * several curses codes may share one key. The function keeps no state, and a code outside both
 * gives an empty optional.
 */
#include "tv/backends/ncurseskeys.h"

#include <curses.h>

namespace tv {

std::optional<TerminalKeyPress> cursesKeyPress(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(63)) {
        // curses numbers the modified function keys in blocks of twelve:
        // Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift.
        const int n = code - KEY_F(1);
        // The range check bounds n to 0..62, so n / 12 is at most 5 and stays inside the table.
        static constexpr int kBlockMods[6] = {
            0, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt, kModAlt | kModShift};
        // KEY_F(15) gives n = 14, hence F3 with Shift. The addition needs F1 to F12 to be
        // consecutive in TerminalKey.
        return TerminalKeyPress{
            static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + n % 12),
            kBlockMods[n / 12]};
    }
    // Shifted cursor and editing codes give the same result as the plain ones; the Shift is not
    // passed on.
    switch (code) {
        case KEY_UP:
        case KEY_SR:
            return TerminalKeyPress{TerminalKey::Up};
        case KEY_DOWN:
        case KEY_SF:
            return TerminalKeyPress{TerminalKey::Down};
        case KEY_LEFT:
        case KEY_SLEFT:
            return TerminalKeyPress{TerminalKey::Left};
        case KEY_RIGHT:
        case KEY_SRIGHT:
            return TerminalKeyPress{TerminalKey::Right};
        case KEY_HOME:
        case KEY_SHOME:
        case KEY_A1:
            return TerminalKeyPress{TerminalKey::Home};
        case KEY_END:
        case KEY_SEND:
        case KEY_C1:
            return TerminalKeyPress{TerminalKey::End};
        case KEY_PPAGE:
        case KEY_SPREVIOUS:
        case KEY_A3:
            return TerminalKeyPress{TerminalKey::PgUp};
        case KEY_NPAGE:
        case KEY_SNEXT:
        case KEY_C3:
            return TerminalKeyPress{TerminalKey::PgDn};
        case KEY_IC:
        case KEY_SIC:
            return TerminalKeyPress{TerminalKey::Ins};
        case KEY_DC:
        case KEY_SDC:
            return TerminalKeyPress{TerminalKey::Del};
        case KEY_BTAB:
            return TerminalKeyPress{TerminalKey::BackTab};
        case KEY_BACKSPACE:
            return TerminalKeyPress{TerminalKey::Backspace};
        case KEY_ENTER:
            return TerminalKeyPress{TerminalKey::Enter};
        default:
            return std::nullopt;
    }
}

}  // namespace tv
