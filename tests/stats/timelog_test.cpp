// TIMELOG.BBS as percentages per hour: the examples, the dates it cannot use,
// and the file on disk.

#include <gtest/gtest.h>

#include <filesystem>

#include "stats/timelog.h"
#include "support/temp_dir.h"
#include "timelog_record.h"

namespace stats {
namespace {

// The time of day keeps its default, since these cases differ by calendar day alone.
platform::LocalDateTime date(int year, int month, int day) {
    platform::LocalDateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    return d;
}

TEST(TimeLog, PercentagesOverTheDaysSinceTheStartDate) {
    struct Case {
        const char* what;
        std::string record;
        platform::LocalDateTime today;
        int hour;
        uint16_t expected;
    };
    // 300 minutes over 10 days are 30 minutes a day, half of the hour, hence 50. 120 minutes in
    // one day give 200, so 100 is no ceiling; 65535 minutes in one day would be 109225 percent,
    // more than uint16_t holds. From 28 February to 1 March 2024 there are 2 days, so 60 minutes
    // give 50, where a missed leap day would give 100. Where clocks go forward on 31 March 2024,
    // counting full 24-hour spans would find 9 days instead of 10.
    const std::vector<Case> cases = {
        {"300 minutes over 10 days", timeLogRecord("06/05/24", {{14, 300}}), date(2024, 6, 15), 14,
         50},
        {"1 minute over 7 days rounds down", timeLogRecord("06/08/24", {{3, 1}}), date(2024, 6, 15),
         3, 0},
        {"9 minutes over 12 days round up", timeLogRecord("06/03/24", {{0, 9}}), date(2024, 6, 15),
         0, 1},
        {"more than the elapsed time", timeLogRecord("06/14/24", {{23, 120}}), date(2024, 6, 15),
         23, 200},
        {"80 is 1980", timeLogRecord("01/01/80", {{5, 300}}), date(1980, 1, 11), 5, 50},
        {"saturates at 65535", timeLogRecord("06/14/24", {{1, 65535}}), date(2024, 6, 15), 1,
         65535},
        {"calendar days across a clock change", timeLogRecord("03/25/24", {{2, 300}}),
         date(2024, 4, 4), 2, 50},
        {"across a leap day", timeLogRecord("02/28/24", {{2, 60}}), date(2024, 3, 1), 2, 50},
        {"separators not checked", timeLogRecord("06x05.24", {{14, 300}}), date(2024, 6, 15), 14,
         50},
        {"length byte clamped to the field", timeLogRecord("06/05/24", {{14, 300}}, 200),
         date(2024, 6, 15), 14, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadTimeLog(c.record, c.today)[static_cast<size_t>(c.hour)], c.expected)
            << c.what;
}

TEST(TimeLog, UnusableRecordsGiveAllZeros) {
    struct Case {
        const char* what;
        std::string record;
    };
    // 300 minutes in hour 14 would give 50 with a usable date, so zeros can only come from the
    // record being turned down, not from an empty counter.
    const std::string counted = timeLogRecord("06/05/24", {{14, 300}});
    // With 80 read as 1980 in the test above and 79 as 2079 here, the two-digit year changes
    // century between them. A start date of today leaves zero elapsed days to divide by, so it
    // counts as unusable too.
    const std::vector<Case> cases = {
        {"start date today", timeLogRecord("06/15/24", {{14, 300}})},
        {"start date in the future", timeLogRecord("06/16/24", {{14, 300}})},
        {"79 is 2079, in the future", timeLogRecord("06/05/79", {{14, 300}})},
        {"impossible date", timeLogRecord("02/30/97", {{14, 300}})},
        {"month 13", timeLogRecord("13/05/24", {{14, 300}})},
        {"not a number", timeLogRecord("ab/cd/ef", {{14, 300}})},
        // Fields that are not all digits are no date, however much of them reads as one.
        {"a year of letters", timeLogRecord("12-23-xx", {{14, 300}})},
        {"a month with a blank", timeLogRecord(" 1-01-24", {{14, 300}})},
        {"a day with a sign", timeLogRecord("06/+5/24", {{14, 300}})},
        {"start date shorter than 8", timeLogRecord("06/05/24", {{14, 300}}, 7)},
        {"empty start date", timeLogRecord("", {{14, 300}})},
        {"shorter than one record", counted.substr(0, kTimeLogRecordSize - 1)},
        {"empty file", ""},
    };
    const HourPercentages zeros{};
    for (const Case& c : cases)
        EXPECT_EQ(LoadTimeLog(c.record, date(2024, 6, 15)), zeros) << c.what;
}

TEST(TimeLog, FileIsReadFromTheDirectoryInAnyCase) {
    TempDir dir;
    const platform::LocalDateTime today = date(2024, 6, 15);
    // Nothing has been written yet: a missing file gives the same zeros as an unusable one.
    EXPECT_EQ(loadTimeLogFile(dir.path(), today), HourPercentages{});
    // Only the first record counts.
    dir.write("timelog.bbs", timeLogRecord("06/05/24", {{14, 300}}) + std::string(71, '\xFF'));
    EXPECT_EQ(loadTimeLogFile(dir.path(), today)[14], 50);
    // The directory is joined to the file name as it stands, so the paths passed here end in a
    // slash.
    EXPECT_EQ(loadTimeLogFile(dir.path() + "missing/", today), HourPercentages{});
    // The BBS's directory: a link planted in the file's place is not read.
    dir.write("line2/elsewhere", timeLogRecord("06/05/24", {{14, 300}}));
    // The link points at a record that would give 50 for hour 14, so zeros show that the link was
    // refused and not that its data was bad.
    std::filesystem::create_symlink(dir / "line2/elsewhere", dir / "line2/TIMELOG.BBS");
    EXPECT_EQ(loadTimeLogFile(dir / "line2/", today), HourPercentages{});
}

}  // namespace
}  // namespace stats
