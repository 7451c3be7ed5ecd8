/*
 * Reads and writes the day, month and year of date texts and measures time on a millisecond
 * counter. NextDay and DatedFormYear cut their texts at fixed positions: the day in the first two
 * characters, the month from the fourth. DatedFormYear holds on to the date it was built with,
 * whereas CurrentYY and the one-argument ElapsedSeconds ask the platform at each call.
 */
#include "logs/dates.h"

#include <algorithm>
#include <array>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "uisupport/numbers.h"

namespace logs {

namespace {

int daysInMonth(int month, int64_t year) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Every fourth year is a leap year: exact for 1981-2080.
    return month == 2 && year % 4 == 0 ? 29 : days[static_cast<size_t>(month - 1)];
}

}  // namespace

void NextDay(std::string& date) {
    std::string rest = date;
    int day = uisupport::StrToInt(std::string_view(rest).substr(0, 2));
    rest.erase(0, 3);
    // Mar is found at 6 and gives 6 / 3 + 1 = 3. Case matters here, unlike in MonthNumber, and an
    // unknown month counts as January.
    const size_t found = kMonthTable.find(std::string_view(rest).substr(0, 3));
    int month = found == std::string_view::npos ? 1 : static_cast<int>(found / 3) + 1;
    rest.erase(0, 4);
    const int yy = uisupport::StrToInt(rest);
    // 81 to 99 become 1981 to 1999, and 0 to 80 become 2000 to 2080.
    int64_t year = yy > 80 ? 1900 + static_cast<int64_t>(yy) : 2000 + static_cast<int64_t>(yy);

    // Day counts on from the first of the month, so 31 Feb is 3 Mar; then one more.
    if (day < 1) day = 1;
    ++day;
    // 31 Dec 99 arrives as day 32: December's 31 are taken off, month 13 wraps to January, and day
    // 1 of 2000 is left.
    while (day > daysInMonth(month, year)) {
        day -= daysInMonth(month, year);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    date = uisupport::lastTwoDigits(day);
    date += ' ';
    date += kMonthTable.substr(static_cast<size_t>(month - 1) * 3, 3);
    date += ' ';
    date += uisupport::lastTwoDigits(year);
}

int MonthNumber(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, int>, 15> table = {{
        {"JAN", 1},
        {"FEB", 2},
        {"MAR", 3},
        {"APR", 4},
        {"MAY", 5},
        {"MAI", 5},
        {"JUN", 6},
        {"JUL", 7},
        {"AUG", 8},
        {"SEP", 9},
        {"OCT", 10},
        {"OKT", 10},
        {"NOV", 11},
        {"DEC", 12},
        {"DEZ", 12},
    }};
    if (text.size() != 3) return 0;
    const std::string upper = platform::upperAscii(text);
    for (const auto& [name, number] : table) {
        if (upper == name) return number;
    }
    return 0;
}

std::string yearYY(int year) {
    return uisupport::lastTwoDigits(year);
}

std::string CurrentYY() {
    return yearYY(platform::localNow().year);
}

DatedFormYear::DatedFormYear(const platform::LocalDateTime& today)
    : month_(today.month),
      day_(today.day),
      thisYear_(yearYY(today.year)),
      lastYear_(yearYY(today.year - 1)) {}

// With today 5 Jan 2024, "17 Dec" lies ahead and gives 23, while "05 Jan" gives 24. The view
// points into this object and must not outlive it.
std::string_view DatedFormYear::of(std::string_view dayMonth) const {
    // The start is capped because substr throws when it lies beyond the end of a short text.
    const int month = MonthNumber(dayMonth.substr(std::min<size_t>(3, dayMonth.size()), 3));
    const int day = uisupport::StrToInt(dayMonth.substr(0, 2));
    const bool ahead = month > month_ || (month == month_ && day > day_);
    return month != 0 && ahead ? lastYear_ : thisYear_;
}

int32_t GetMsCount() {
    return platform::msCount();
}

int32_t ElapsedSeconds(int32_t start) {
    return ElapsedSeconds(start, GetMsCount());
}

int32_t ElapsedSeconds(int32_t start, int32_t now) {
    // The counter wraps: the difference is taken modulo 2^32 and read as signed.
    const auto diff =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(start));
    // From 2147483000 to -2147483296 the counter has wrapped, yet the difference is 1000, one
    // second.
    return diff / 1000;
}

}  // namespace logs
