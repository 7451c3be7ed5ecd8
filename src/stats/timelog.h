#pragma once
// TIMELOG.BBS, the BBS's busy minutes per hour of the day, as percentages.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace stats {

inline constexpr int kHoursPerDay = 24;
inline constexpr size_t kTimeLogRecordSize = 71;
inline constexpr const char* kTimeLogName = "TIMELOG.BBS";

// Index = hour of the day; the share of that hour the line was busy, in percent.
using HourPercentages = std::array<uint16_t, kHoursPerDay>;

// The percentages from the file's first record, averaged over the calendar days
// from its start date to today. A record that is short, a start date that cannot
// be read, or one of today or later give all zeros; values saturate at 65535.
HourPercentages LoadTimeLog(std::string_view bytes, const platform::LocalDateTime& today);

// The file in directory (empty or ending in "/"); a missing or unreadable file
// gives all zeros.
HourPercentages loadTimeLogFile(const std::string& directory, const platform::LocalDateTime& today);

}  // namespace stats
