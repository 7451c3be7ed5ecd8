/*
 * Checks month lengths, days of the year, weekdays and day numbers counted from 1 January 1970.
 * Fixed dates come first, with leap years and the days around the starting point. Then each day of
 * six years is run through all the functions, whose results have to agree with one another.
 */
#include "platform/calendar.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(Calendar, MonthsYearsAndDayNumbers) {
    EXPECT_EQ(platform::daysInMonth(2024, 2), 29);
    EXPECT_EQ(platform::daysInMonth(2023, 2), 28);
    EXPECT_EQ(platform::daysInMonth(1900, 2), 28);  // a century is no leap year ...
    EXPECT_EQ(platform::daysInMonth(2000, 2), 29);  // ... unless it divides by 400
    EXPECT_EQ(platform::daysInMonth(2026, 4), 30);
    EXPECT_EQ(platform::dayOfYear(2024, 12, 31), 366);
    EXPECT_EQ(platform::dayOfYear(2026, 3, 1), 60);
    EXPECT_EQ(platform::dayNumber(1970, 1, 1), 0);
    EXPECT_EQ(platform::dayNumber(1969, 12, 31), -1);
    // 10957 days up to 1 January 2000, then 31 for January and 29 for February.
    EXPECT_EQ(platform::dayNumber(2000, 3, 1), 11017);
    for (const auto& [y, m, d] :
         {std::tuple{2026, 2, 29}, {2026, 13, 1}, {2026, 4, 31}, {2026, 1, 0}})
        EXPECT_FALSE(platform::dayNumber(y, m, d).has_value()) << y << "-" << m << "-" << d;
}

TEST(Calendar, TheWeekdayFollowsTheDayNumber) {
    // Two computations that share nothing: 1 January 1970 was a Thursday.
    for (int year : {1900, 1980, 1999, 2000, 2026, 2100}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= platform::daysInMonth(year, month); ++day) {
                const int64_t n = *platform::dayNumber(year, month, day);
                // Adding 7 keeps the remainder from being negative before 1970: day -1 gives 3, a
                // Wednesday, with Sunday as 0.
                EXPECT_EQ(platform::weekdayOf(year, month, day), ((n + 4) % 7 + 7) % 7)
                    << year << "-" << month << "-" << day;
                EXPECT_EQ(n - *platform::dayNumber(year, 1, 1) + 1,
                          platform::dayOfYear(year, month, day));
            }
        }
    }
}

}  // namespace
