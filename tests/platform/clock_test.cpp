/*
 * Checks the packing of local times into 32-bit DOS words and back, their making from Unix times,
 * and the running clocks. The packing tests compare against words worked out by hand, and the
 * later ones use packDosTime to state what they expect. The time zone is set explicitly where a
 * result depends on it.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "support/env_guard.h"

namespace {

// The weekday is kept apart from time because the packed word has no room for it: unpackDosTime
// has to work it out from the date.
struct PackCase {
    platform::LocalDateTime time;
    uint32_t packed;
    int weekday;
};

TEST(PackedDosTime, RoundTripsEveryField) {
    // Years count from 1980 and seconds are halved, so 1997 is stored as 17 and 58 seconds as 29.
    // From 2044 on, stored as 64, the top bit is set, so the word has to stay unsigned. 2107,
    // stored as 127, is the last year that fits.
    const PackCase cases[] = {
        {{1980, 1, 1, 0, 0, 0}, 0x00210000u, 2},
        {{1997, 6, 17, 13, 45, 58},
         (17u << 25) | (6u << 21) | (17u << 16) | (13u << 11) | (45u << 5) | 29u,
         2},
        {{2044, 2, 29, 23, 59, 30},
         (64u << 25) | (2u << 21) | (29u << 16) | (23u << 11) | (59u << 5) | 15u,
         1},
        {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7Du, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.year);
        EXPECT_EQ(platform::packDosTime(c.time), c.packed);
        const auto back = platform::unpackDosTime(c.packed);
        EXPECT_EQ(back.year, c.time.year);
        EXPECT_EQ(back.month, c.time.month);
        EXPECT_EQ(back.day, c.time.day);
        EXPECT_EQ(back.hour, c.time.hour);
        EXPECT_EQ(back.minute, c.time.minute);
        EXPECT_EQ(back.second, c.time.second);
        EXPECT_EQ(back.weekday, c.weekday);
    }
}

TEST(PackedDosTime, KeepsEvenSecondsAndClampsTheRange) {
    EXPECT_EQ(platform::unpackDosTime(platform::packDosTime({2000, 3, 4, 5, 6, 59})).second, 58);
    const uint32_t first = platform::packDosTime({1980, 1, 1, 0, 0, 0});
    EXPECT_EQ(platform::packDosTime({1979, 12, 31, 23, 59, 58}), first);
    EXPECT_EQ(platform::packDosTime({1970, 6, 1, 12, 0, 0}), first);
    EXPECT_EQ(platform::packDosTime({2108, 1, 1, 0, 0, 0}), 0xFF9FBF7Du);
}

TEST(PackedDosTime, FromUnixUsesLocalTime) {
    // The optional lets emplace destroy the first guard before it makes the second, so the two
    // never overlap. tzset is called after each change to make the C library take up the new TZ.
    std::optional<EnvGuard> tz(std::in_place, "TZ", "UTC0");
    ::tzset();
    EXPECT_EQ(platform::dosTimeFromUnix(866555158),
              platform::packDosTime({1997, 6, 17, 13, 45, 58}));
    EXPECT_EQ(platform::dosTimeFromUnix(315532800), 0x00210000u);
    EXPECT_EQ(platform::dosTimeFromUnix(0), 0x00210000u);
    // This is midnight on 1 January 2108, just past the range, so it gives the last time that can
    // be packed.
    EXPECT_EQ(platform::dosTimeFromUnix(4354819200), 0xFF9FBF7Du);
    tz.emplace("TZ", "CET-1");  // one hour east of UTC, no daylight saving
    ::tzset();
    EXPECT_EQ(platform::dosTimeFromUnix(866555158),
              platform::packDosTime({1997, 6, 17, 14, 45, 58}));
}

TEST(MsCount, NeverRunsBackwards) {
    const int32_t a = platform::msCount();
    const int32_t b = platform::msCount();
    // The difference is taken unsigned so that a wrap of the counter between the two calls still
    // counts as forward: from 0x7FFFFFFF to 0x80000000 it is 1, where a signed subtraction would
    // overflow.
    EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a)), 0);
}

TEST(LocalNow, GivesAPlausibleCalendarDate) {
    const auto now = platform::localNow();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.weekday, 0);
    EXPECT_LE(now.weekday, 6);
    EXPECT_EQ(now.weekday, platform::unpackDosTime(platform::packDosTime(now)).weekday);
}

}  // namespace
