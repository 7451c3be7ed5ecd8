#pragma once
// curses' key codes in the key decoder's terms; only the ncurses backend uses them.

#include <optional>

#include "tv/backends/keydecoder.h"

namespace tv {

// The key of a standard curses key code (KEY_F(n), KEY_UP, KEY_BTAB ...);
// nothing for codes a PC program has no key for.
std::optional<TerminalKeyPress> cursesKeyPress(int code);

}  // namespace tv
