/*
 * Builds one statistics record: a length-prefixed start date followed by 24 hourly counters of
 * busy minutes. The counters come from a fixed table of percentages, scaled by the same number of
 * days that the start date lies back, so date and counters agree.
 */
#include "demotimelog.h"

#include <array>
#include <chrono>

#include "uisupport/numbers.h"

namespace demosite {

namespace {

constexpr int kDays = 30;
constexpr size_t kRecordSize = 71;
constexpr size_t kCountersOffset = 9;

// Percent of each hour busy on line 1.
constexpr std::array<int, 24> kBusyPercent = {12, 8,  30, 35, 20, 4,  2,  3,  6,  10, 14, 16,
                                              18, 15, 14, 17, 22, 30, 45, 62, 70, 66, 48, 25};

std::string startDate(const platform::LocalDateTime& today) {
    using namespace std::chrono;
    // Going through sys_days lets the subtraction cross month and year ends: 5 March 1999 becomes
    // 3 February 1999.
    const year_month_day start{
        sys_days{year_month_day{year{today.year}, month{static_cast<unsigned>(today.month)},
                                day{static_cast<unsigned>(today.day)}}} -
        days{kDays}};
    return uisupport::lastTwoDigits(static_cast<unsigned>(start.month())) + "/" +
           uisupport::lastTwoDigits(static_cast<unsigned>(start.day())) + "/" +
           uisupport::lastTwoDigits(static_cast<int>(start.year()));
}

}  // namespace

std::string timeLog(int line, const platform::LocalDateTime& today) {
    std::string record(kRecordSize, '\0');
    const std::string date = startDate(today);
    record[0] = static_cast<char>(date.size());
    record.replace(1, date.size(), date);
    for (size_t hour = 0; hour < kBusyPercent.size(); ++hour) {
        const int minutes = kBusyPercent[hour] * kDays * 60 / 100 / line;
        record[kCountersOffset + hour * 2] = static_cast<char>(minutes & 0xFF);
        record[kCountersOffset + hour * 2 + 1] = static_cast<char>(minutes >> 8);
    }
    return record;
}

}  // namespace demosite
