#pragma once
// The BBS's busy-per-hour statistics of a demo line.

#include <string>

#include "platform/clock.h"

namespace demosite {

// A TIMELOG.BBS record started 30 days before today: evenings busy, nights quiet,
// line 1 the busiest.
std::string timeLog(int line, const platform::LocalDateTime& today);

}  // namespace demosite
