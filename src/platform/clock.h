#pragma once
// Time as the program needs it: a wrapping millisecond counter and the local calendar.

#include <cstdint>

namespace platform {

// Milliseconds of a monotonic clock kept in 32 bits (wraps; take signed differences).
int32_t msCount();

struct LocalDateTime {
    int year = 1980;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 0 = Sunday
};
LocalDateTime localNow();

// Packed DOS date/time: bits 25-31 years since 1980, 21-24 month, 16-20 day,
// 11-15 hour, 5-10 minute, 0-4 seconds / 2.
uint32_t packDosTime(const LocalDateTime& time);
LocalDateTime unpackDosTime(uint32_t packed);
// The packed local time of a POSIX time in seconds.
uint32_t dosTimeFromUnix(int64_t seconds);

}  // namespace platform
