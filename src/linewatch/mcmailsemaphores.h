#pragma once
// Commands to the mailer: empty files in its semaphore directory, named for what
// the mailer is to do and, for most, for which line. We only create them (and
// remove a sleep mark); the mailer acts on its own time.

#include <cstdint>
#include <string>
#include <string_view>

#include "linewatch/linesite.h"

namespace linewatch {

// "MCMKEY" + line + "." + the character code in decimal: the key pressed on the
// mailer's screen of that line.
std::string mcMailKeyName(int line, uint8_t character);

// Creates or truncates semaDir + name in one open. Empty when done, else what failed
// and why, for the sysop.
std::string TouchSemaphore(const LineSite& site, std::string_view name);

// A sleeping line wakes (its sleep mark is deleted), an awake one is put on hold
// (MCMHOLD.<n>). Empty when done, else what failed and why.
std::string ToggleHold(const LineSite& site, int line);

}  // namespace linewatch
