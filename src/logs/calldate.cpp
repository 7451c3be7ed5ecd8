/*
 * Takes a call's date text apart from its end and turns the result into a count of days and back.
 * The year and month are cut off by position, so whatever is left in front must be the day. A date
 * that passes has been checked against the calendar, which the day count relies on.
 */
#include "logs/calldate.h"

#include <chrono>

#include "config/textutil.h"
#include "logs/dates.h"
#include "platform/calendar.h"

namespace logs {

namespace {

// One or two decimal digits, nothing else.
std::optional<int> smallNumber(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<CallDate> callDateOf(std::string_view text) {
    text = config::trimmedBlanks(text);
    if (text.size() < 2) return std::nullopt;
    const std::optional<int> yy = smallNumber(text.substr(text.size() - 2));
    if (!yy || text.size() < 5) return std::nullopt;
    // "17 Jun 97" leaves "17 Jun" here, then "Jun" and "17"; trimming after each cut lets the
    // blanks between the parts vary in number.
    std::string_view rest = config::trimmedBlanks(text.substr(0, text.size() - 2));
    if (rest.size() < 3) return std::nullopt;
    const int month = MonthNumber(rest.substr(rest.size() - 3));
    const std::optional<int> day =
        smallNumber(config::trimmedBlanks(rest.substr(0, rest.size() - 3)));
    if (month == 0 || !day) return std::nullopt;
    const CallDate date{*yy + (*yy > 80 ? 1900 : 2000), month, *day};
    if (!platform::dayNumber(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

int64_t dayNumberOf(const CallDate& date) {
    // A date that is no calendar day gives 0, the same as 1 January 1970.
    return platform::dayNumber(date.year, date.month, date.day).value_or(0);
}

CallDate callDateOfDay(int64_t dayNumber) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayNumber}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

}  // namespace logs
