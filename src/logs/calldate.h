#pragma once
// The calendar day of a call, from the date text its log gave it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace logs {

struct CallDate {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
};

// "17 Jun 97" is 17 June 1997 (two-digit years 81-99 are 19xx, 00-80 20xx; German month
// names count). Read the way the list sorts dates: the year in the last two characters, the
// month in the three before them. None for a date that is no day of the calendar, such as
// the "?? Xxx ??" of a log without dates or 31 Feb.
std::optional<CallDate> callDateOf(std::string_view dateText);

// Days since 1 January 1970 of a date callDateOf gave, and back.
int64_t dayNumberOf(const CallDate& date);
CallDate callDateOfDay(int64_t dayNumber);

}  // namespace logs
