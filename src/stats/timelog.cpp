/*
 * Turns the busy-minute counters of one fixed-size record into a percentage for each hour of the
 * day. The file loader reads the raw bytes and hands them to LoadTimeLog, which checks their size
 * before the helpers index into them. Failures along the way end in all zeros, so callers can't
 * tell them from an idle line.
 */
#include "stats/timelog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/calendar.h"
#include "platform/file.h"
#include "platform/sitedir.h"
#include "uisupport/numbers.h"

namespace stats {

namespace {

constexpr size_t kDateOffset = 0;
constexpr size_t kDateChars = 8;
constexpr size_t kCountersOffset = 9;

// Two decimal digits, nothing else (" 1", "xx" and "+1" are no date field).
std::optional<int32_t> twoDigits(std::string_view field) {
    if (field.size() != 2 || field.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return uisupport::StrToInt(field);
}

// The start date "MM?DD?YY" of the record's length-prefixed field.
std::optional<int64_t> startDay(std::string_view record) {
    // The first byte is the length: a larger one is cut to 8, a smaller one means no date. The
    // separators are not checked.
    const size_t length = std::min<size_t>(static_cast<uint8_t>(record[kDateOffset]), kDateChars);
    if (length < kDateChars) return std::nullopt;
    const std::string_view date = record.substr(kDateOffset + 1, length);
    const std::optional<int32_t> month = twoDigits(date.substr(0, 2));
    const std::optional<int32_t> day = twoDigits(date.substr(3, 2));
    std::optional<int32_t> year = twoDigits(date.substr(6, 2));
    if (!month || !day || !year) return std::nullopt;
    // Two-digit years pivot at 80: 79 becomes 2079, 80 becomes 1980.
    return platform::dayNumber(*year + (*year < 80 ? 2000 : 1900), *month, *day);
}

uint16_t counter(std::string_view record, int hour) {
    // Counters are 16 bits, low byte first; hour 23 sits at bytes 55 and 56, inside the record.
    const size_t at = kCountersOffset + static_cast<size_t>(hour) * 2;
    return static_cast<uint16_t>(static_cast<uint8_t>(record[at]) |
                                 (static_cast<uint8_t>(record[at + 1]) << 8));
}

uint16_t percentage(uint16_t minutes, int64_t days) {
    // 90 minutes over 3 days are 90 of 180, so 50 percent. days must not be 0.
    const double value = std::round(minutes / (static_cast<double>(days) * 60.0) * 100.0);
    // Capped before the cast, as 65535 minutes in one day would give 109225.
    return static_cast<uint16_t>(std::min<double>(value, std::numeric_limits<uint16_t>::max()));
}

}  // namespace

HourPercentages LoadTimeLog(std::string_view bytes, const platform::LocalDateTime& today) {
    HourPercentages hours{};
    if (bytes.size() < kTimeLogRecordSize) return hours;
    const std::optional<int64_t> start = startDay(bytes);
    const std::optional<int64_t> now = platform::dayNumber(today.year, today.month, today.day);
    // Also guarantees at least one day to divide by.
    if (!start || !now || *now <= *start) return hours;
    const int64_t days = *now - *start;
    for (int h = 0; h < kHoursPerDay; ++h)
        hours[static_cast<size_t>(h)] = percentage(counter(bytes, h), days);
    return hours;
}

HourPercentages loadTimeLogFile(const std::string& directory,
                                const platform::LocalDateTime& today) {
    platform::File file;
    if (!platform::openSiteFile(file, directory + kTimeLogName, platform::OpenMode::Read))
        return {};
    std::string record(kTimeLogRecordSize, '\0');
    const int64_t got = file.read(record.data(), static_cast<int64_t>(record.size()));
    // Shrinking to what was read lets LoadTimeLog reject a short record; an error counts as
    // nothing read.
    record.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return LoadTimeLog(record, today);
}

}  // namespace stats
