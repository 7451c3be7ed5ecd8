/*
 * Answers questions about dates by arithmetic alone, with no clock, time zone or stored state. Bad
 * months are treated differently: daysInMonth and dayOfYear clamp them, dayNumber returns nothing
 * and weekdayOf returns 0.
 */
#include "platform/calendar.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace platform {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
}

int dayOfYear(int year, int month, int day) {
    static constexpr std::array<int, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                                        181, 212, 243, 273, 304, 334};
    month = std::clamp(month, 1, 12);
    return kDaysBefore[static_cast<size_t>(month - 1)] + day +
           (month > 2 && isLeapYear(year) ? 1 : 0);
}

std::optional<int64_t> dayNumber(int year, int month, int day) {
    // Tested before the casts, since a negative number would turn into a huge unsigned one. What
    // passes may still not exist, such as 30 February; ok() refuses that.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

int weekdayOf(int year, int month, int day) {
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return 0;
    // January and February count with the year before, which puts the leap day at the end. For 1
    // January 1970: 1969 + 492 - 19 + 4 + 0 + 1 = 2447, and 2447 % 7 is 4, Thursday.
    if (month < 3) --year;
    const int w = (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
    return w < 0 ? w + 7 : w;
}

}  // namespace platform
