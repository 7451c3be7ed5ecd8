/*
 * Reads the monotonic and wall clocks and converts calendar time to and from the packed DOS form.
 * Times from the system go through fromTm, which undoes tm's offsets for year and month. Nothing
 * is kept between calls.
 */
#include "platform/clock.h"

#include <ctime>

#include "platform/calendar.h"

namespace platform {

namespace {

LocalDateTime fromTm(const std::tm& tm) {
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.weekday = tm.tm_wday;
    return t;
}

}  // namespace

int32_t msCount() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    const int64_t ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    // Going through unsigned keeps the low 32 bits, so 2147483648 ms becomes -2147483648 and the
    // count goes on.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

LocalDateTime localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return fromTm(tm);
}

uint32_t packDosTime(const LocalDateTime& time) {
    // Years outside the seven-bit field are clamped, since the mask would wrap them: 2108 would
    // read as 1980.
    if (time.year < 1980) return (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
    if (time.year > 2107) return 0xFF9FBF7Du;              // 2107-12-31 23:59:58
    const auto field = [](int value, uint32_t mask, int shift) {
        return (static_cast<uint32_t>(value) & mask) << shift;
    };
    // Halved seconds fit five bits but lose odd ones: 59 becomes 29, unpacked as 58.
    return field(time.year - 1980, 0x7F, 25) | field(time.month, 0x0F, 21) |
           field(time.day, 0x1F, 16) | field(time.hour, 0x1F, 11) | field(time.minute, 0x3F, 5) |
           field(time.second / 2, 0x1F, 0);
}

LocalDateTime unpackDosTime(uint32_t packed) {
    LocalDateTime t;
    t.year = 1980 + static_cast<int>(packed >> 25);
    t.month = static_cast<int>((packed >> 21) & 0x0F);
    t.day = static_cast<int>((packed >> 16) & 0x1F);
    t.hour = static_cast<int>((packed >> 11) & 0x1F);
    t.minute = static_cast<int>((packed >> 5) & 0x3F);
    t.second = static_cast<int>(packed & 0x1F) * 2;
    t.weekday = weekdayOf(t.year, t.month, t.day);
    return t;
}

uint32_t dosTimeFromUnix(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // A time localtime_r cannot convert gives the default date, 1980-01-01 00:00:00.
    if (::localtime_r(&t, &tm) == nullptr) return packDosTime(LocalDateTime{});
    return packDosTime(fromTm(tm));
}

}  // namespace platform
