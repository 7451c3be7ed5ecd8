// Lines that carry day and month without a year: both analysers give the year of today,
// or the year before for a day that would lie after today.

#include <gtest/gtest.h>

#include <string>

#include "log_fixture.h"

namespace {

using logtest::feedLines;

struct Case {
    platform::LocalDateTime today;
    const char* dayMonth;  // as the logs write it
    const char* date;      // the entry's date
};

const Case kCases[] = {
    {{.year = 2025, .month = 1, .day = 15}, "28 Dec", "28 Dec 24"},  // December read in January
    {{.year = 2025, .month = 1, .day = 15}, "16 Jan", "16 Jan 24"},  // tomorrow
    {{.year = 2025, .month = 1, .day = 15}, "15 Jan", "15 Jan 25"},  // today
    {{.year = 2025, .month = 1, .day = 15}, "14 Jan", "14 Jan 25"},
    {{.year = 2024, .month = 12, .day = 31}, "31 Dec", "31 Dec 24"},
    {{.year = 2000, .month = 1, .day = 1}, "02 Jan", "02 Jan 99"},   // back across the century
    {{.year = 2025, .month = 3, .day = 15}, "01 Mai", "01 Mai 24"},  // German month names
    {{.year = 2025, .month = 3, .day = 15}, "01 Xyz", "01 Xyz 25"},  // no month: today's year
};

std::string ra(const char* dayMonth) {
    std::string dashed = dayMonth;  // RemoteAccess writes "17-Jun"
    dashed[2] = '-';
    return dashed;
}

TEST(DatedForm, ADayAfterTodayTakesThePreviousYear) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dayMonth);
        const std::string day = c.dayMonth;
        const auto mail = feedLines<logs::McmAnalyzer>(
            {
                "+ " + day + " 10:00:20  Serial: CONNECT 33600",
                "+ " + day + " 10:04:00  Hang up the line",
            },
            1, c.today);
        ASSERT_EQ(mail.entries.size(), 1u);
        EXPECT_EQ(mail.entries[0]->Date, c.date);

        const auto bbs = feedLines<logs::RaAnalyzer>(
            {"+ " + ra(c.dayMonth) + " 10:10:05 RA02 Hans Mustermann on-line at 33600 BPS"}, 1,
            c.today);
        ASSERT_EQ(bbs.entries.size(), 1u);
        EXPECT_EQ(bbs.entries[0]->Date, c.date);
    }
}

}  // namespace
