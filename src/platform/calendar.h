#pragma once
// The proleptic Gregorian calendar, for the dates of logs, file stamps and settings.

#include <cstdint>
#include <optional>

namespace platform {

bool isLeapYear(int year);
// 28 to 31; month 1 to 12.
int daysInMonth(int year, int month);
// 1 for 1 January. The month is taken as 1 to 12 at the nearest; the day as it is.
int dayOfYear(int year, int month, int day);
// Days since 1 January 1970; none for a date that does not exist (30 February).
std::optional<int64_t> dayNumber(int year, int month, int day);
// 0 = Sunday; 0 for a month outside 1 to 12.
int weekdayOf(int year, int month, int day);

}  // namespace platform
