/*
 * Checks the date helpers of the logs namespace against tables of input and expected result. They
 * step a date text to the next day in place, turn a month abbreviation into its number, take the
 * seconds between two millisecond counts and give two-digit years. The tests share no state.
 */
#include "logs/dates.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

TEST(NextDay, AdvancesTheDateText) {
    struct Case {
        const char *date, *next;
    };
    const Case cases[] = {
        {"31 Jan 97", "01 Feb 97"},
        {"28 Feb 96", "29 Feb 96"},
        {"29 Feb 96", "01 Mar 96"},
        {"28 Feb 97", "01 Mar 97"},
        {"28 Feb 00", "29 Feb 00"},
        {"31 Dec 99", "01 Jan 00"},
        {"31 Dec 80", "01 Jan 81"},
        {"17 Jun 97", "18 Jun 97"},
        {"30 Apr 05", "01 May 05"},
        {"30 Nov 10", "01 Dec 10"},
        {"?? Xxx ??", "02 Jan 00"},
        {"00 Mar 97", "02 Mar 97"},
        {"31 Feb 97", "04 Mar 97"},  // counts on from the first of the month
        {"99 Dec 97", "10 Mar 98"},
        {"05 mar 97", "06 Jan 97"},  // the month table is
                                     // case-sensitive
        {"", "02 Jan 00"},
    };
    for (const auto& c : cases) {
        std::string date = c.date;
        logs::NextDay(date);
        EXPECT_EQ(date, c.next) << c.date;
    }
}

TEST(MonthNumber, KnowsEnglishAndGermanAbbreviations) {
    struct Case {
        const char* text;
        int month;
    };
    // Case does not matter, but the text must be exactly the abbreviation: a longer, shorter or
    // blank-led one gives 0.
    const Case cases[] = {
        {"Jan", 1},  {"FEB", 2},  {"mar", 3}, {"Apr", 4},  {"May", 5},  {"Mai", 5},  {"Jun", 6},
        {"jUL", 7},  {"Aug", 8},  {"Sep", 9}, {"Oct", 10}, {"okt", 10}, {"Nov", 11}, {"Dec", 12},
        {"DEZ", 12}, {"June", 0}, {"J", 0},   {"", 0},     {"Xxx", 0},  {"Ja", 0},   {" Jan", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logs::MonthNumber(c.text), c.month) << c.text;
}

TEST(ElapsedSeconds, TruncatesSignedDifferencesAcrossTheWrap) {
    struct Case {
        int32_t start, now, seconds;
    };
    // The counts wrap at 32 bits. From INT32_MAX - 499 to INT32_MIN + 500 is 500 + 500 = 1000 ms,
    // so 1 second.
    const Case cases[] = {
        {0, 999, 0},
        {0, 1000, 1},
        {5000, 65999, 60},
        {INT32_MAX - 499, INT32_MIN + 500, 1},  // across the signed wrap
        {-500, 1500, 2},                        // across zero
        {-1, 2147483646, 2147483},              // just below 2^31 ms
        {1000, 0, -1},
        {0, -999, 0},  // truncated towards zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(logs::ElapsedSeconds(c.start, c.now), c.seconds) << c.start << " -> " << c.now;
    }
    // The start is set 5000 ms back in unsigned arithmetic, which may wrap, where a signed
    // subtraction could overflow.
    EXPECT_GE(logs::ElapsedSeconds(
                  static_cast<int32_t>(static_cast<uint32_t>(logs::GetMsCount()) - 5000u)),
              5);
}

TEST(Years, GiveTheLastTwoDigits) {
    EXPECT_EQ(logs::yearYY(1997), "97");
    EXPECT_EQ(logs::yearYY(2000), "00");
    EXPECT_EQ(logs::yearYY(2005), "05");
    const std::string yy = logs::CurrentYY();
    ASSERT_EQ(yy.size(), 2u);
    // The digits depend on the day of the run, so just their form is checked.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(yy[0])) &&
                std::isdigit(static_cast<unsigned char>(yy[1])));
}

}  // namespace
