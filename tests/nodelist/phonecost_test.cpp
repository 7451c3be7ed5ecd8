// The cost of a call from the cost table, on fixed dates and times.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "nodelist/phonecost.h"
#include "platform/calendar.h"
#include "support/temp_dir.h"

namespace nodelist {
namespace {

// December 2024: the 23rd is a Monday, the 29th a Sunday.
platform::LocalDateTime at(int day, int hour, int minute) {
    platform::LocalDateTime t;
    t.year = 2024;
    t.month = 12;
    t.day = day;
    // Sunday is 0, and the 22nd is a Sunday: the 23rd gives 29 % 7 = 1, a Monday. Adding 28 keeps
    // the sum positive for days before the 22nd, so the 18th gives 24 % 7 = 3, a Wednesday.
    t.weekday = (day - 22 + 28) % 7;
    t.hour = hour;
    t.minute = minute;
    return t;
}

std::string repeated(char c, size_t n) {
    return std::string(n, c);
}

// Weekdays: zone D for 00:00-00:29, A to 07:59, B to 23:29, C for the last half hour.
const std::string kWeekdayMap = "D" + repeated('A', 15) + repeated('B', 31) + "C";

// Two kinds of lines, and their order counts. A prefix line ties the start of a phone number to a
// tariff name. A tariff line holds the name, the days, a map with one character per half hour, and
// entries of zone, price and unit. The price is in hundredths and the unit in tenths of a second,
// so A,12,215 reads 0,12/21,5 sec.
const std::vector<std::string> kSite = {
    "; cost table of the test site",
    "Early ALL " + repeated('E', 48) + " E,1,10",  // before its prefix line: never used
    "0 National ; the rest of the country",
    "   040 Local",
    "09 Early",
    "07 Digits",
    "06 Missing",
    "05 national",
    "National MONTHUWENTHUFRI " + kWeekdayMap + " A,12,215 B,150,900 C,5,5 D,7,60;night",
    "National SONSAT " + repeated('W', 48) + " W,3,600",
    "National 2512 " + repeated('H', 48) + " H,,10 ; Christmas",
    "Local all " + repeated('l', 48) + " l,8,600",
    "Local THU " + repeated('t', 48) + " T,9,600",
    "Digits ALL " + repeated('1', 24) + repeated('2', 24) + " 1,12,215 2,30,600",
    "Missing ALL " + repeated('X', 48) + " A,12,215 B,150,900",
};

TEST(PhoneCost, WorksTheCostOutOfTheTableForTheDayAndTime) {
    struct Case {
        const char* what;
        const char* phone;
        platform::LocalDateTime now;
        const char* cost;
    };
    // The half hour is counted from midnight: 23:15 has index 46, the last B of the weekday map,
    // and 23:45 has index 47, its C. Where several lines fit, the last one decides: 040-555 begins
    // with 0 and with 040 and takes Local, and on the 25th, a Wednesday, the 2512 line replaces
    // the weekday line. In the Digits entries the search for zone 2 must not stop at the 2 that
    // begins 215.
    const Case cases[] = {
        {"zone A at night", "0221-123", at(23, 3, 0), "0,12/21,5 sec"},
        {"zone B at noon", "0221-123", at(23, 12, 0), "1,50/90,0 sec"},
        {"one-digit price and unit", "0221-123", at(23, 23, 45), "0,05/0,5 sec"},
        {"23:15 is the 47th half hour", "0221-123", at(23, 23, 15), "1,50/90,0 sec"},
        {"00:10 is the first half hour", "0221-123", at(23, 0, 10), "0,07/6,0 sec"},
        {"00:40 is the second", "0221-123", at(23, 0, 40), "0,12/21,5 sec"},
        {"Tuesday", "0221-123", at(24, 12, 0), "1,50/90,0 sec"},
        {"Wednesday", "0221-123", at(18, 12, 0), "1,50/90,0 sec"},
        {"Thursday", "0221-123", at(26, 12, 0), "1,50/90,0 sec"},
        {"Friday", "0221-123", at(27, 12, 0), "1,50/90,0 sec"},
        {"Saturday", "0221-123", at(28, 12, 0), "0,03/60,0 sec"},
        {"Sunday", "0221-123", at(29, 12, 0), "0,03/60,0 sec"},
        {"holiday after the weekday line", "0221-123", at(25, 12, 0), "0,00/1,0 sec"},
        {"the later prefix decides", "040-555", at(25, 12, 0), "0,08/60,0 sec"},
        {"THU holds on Tuesday", "040-555", at(24, 12, 0), "0,09/60,0 sec"},
        {"and on Thursday", "040-555", at(26, 12, 0), "0,09/60,0 sec"},
        {"tariff line before its prefix line", "0912", at(23, 12, 0), "-unknown-"},
        {"tariff names are case-sensitive", "0512", at(23, 12, 0), "-unknown-"},
        {"no prefix matches", "1234", at(23, 12, 0), "-unknown-"},
        {"zone 1 in a digit map", "0712", at(23, 3, 0), "0,12/21,5 sec"},
        {"zone 2 is not found inside 1,12,215", "0712", at(23, 13, 0), "0,30/60,0 sec"},
        {"a zone without an entry takes the first", "0612", at(23, 13, 0), "0,12/21,5 sec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(phoneCostOf(kSite, c.phone, c.now), c.cost) << c.what;
}

TEST(PhoneCost, NoTariffLineForTodayIsUnknown) {
    const std::vector<std::string> table = {"0 National",
                                            "National SAT " + repeated('A', 48) + " A,12,215"};
    // The 28th is a Saturday, the one day this table covers.
    EXPECT_EQ(phoneCostOf(table, "0221", at(28, 12, 0)), "0,12/21,5 sec");
    // On Monday the prefix and the tariff name still match, but no line holds for the day, and the
    // answer is the same text as for an unknown prefix.
    EXPECT_EQ(phoneCostOf(table, "0221", at(23, 12, 0)), "-unknown-");
}

TEST(PhoneCost, DatesAndDayNamesMatchOnlyAsWholeGroupsOfTheDayWord) {
    // 2024: 13 November is a Wednesday, 25 December a Wednesday, 23 December a Monday.
    struct Case {
        const char* days;
        int month, day;
        bool applies;
    };
    const Case cases[] = {
        {"01013112", 11, 13, false},  // "1311" lies across 0101 and 3112
        {"01013112", 1, 1, true},
        {"01013112", 12, 31, true},
        {"25011212", 12, 1, false},  // "0112" across 2501 and 1212
        {"25011212", 12, 12, true},
        {"2512,2612", 12, 26, true},
        {"MON2512", 12, 25, true},
        {"MON2512", 12, 23, true},
        {"MON2512", 12, 24, false},
        {"2512MON", 12, 23, true},
        {"WENTHU", 11, 13, true},
        {"XWEN", 11, 13, false},  // groups of three from the start: XWE, N
        {"1XALL", 11, 13, false},
        {"ALLX", 11, 13, true},
        {"12512", 12, 25, false},  // a date group is four digits from the start of the digits
    };
    for (const Case& c : cases) {
        platform::LocalDateTime now;
        now.year = 2024;
        now.month = c.month;
        now.day = c.day;
        now.weekday = platform::weekdayOf(2024, c.month, c.day);
        now.hour = 12;
        const std::vector<std::string> table = {
            "0 National", "National ALL " + repeated('A', 48) + " A,12,215",
            std::string("National ") + c.days + " " + repeated('H', 48) + " H,1,10"};
        EXPECT_EQ(phoneCostOf(table, "0221", now), c.applies ? "0,01/1,0 sec" : "0,12/21,5 sec")
            << c.days << " on " << c.day << "." << c.month << ".";
    }
}

TEST(PhoneCost, EntriesOutsideTheFormatAreUnknown) {
    struct Case {
        std::string costLine;
        const char* cost;
    };
    // Zone A all day, so the time plays no part and the outcome depends on the entry behind the
    // map.
    const std::string map = repeated('A', 48);
    // An empty price counts as 0, but an empty unit spoils the entry. An entry also fails with a
    // character that is no digit, with a field missing or with one too many. At noon the index is
    // 24, which a map of four characters doesn't reach.
    const Case cases[] = {
        {map + " A,,215", "0,00/21,5 sec"},  // no price: free
        {map + " A,150,9", "1,50/0,9 sec"},
        {map + " A,1x,215", "-unknown-"},
        {map + " A,12,2.5", "-unknown-"},
        {map + " A,12", "-unknown-"},
        {map + " A,12,", "-unknown-"},
        {map + " A,12,215,1", "-unknown-"},
        {map, "-unknown-"},
        {map + " ;", "-unknown-"},
        {"AAAA A,12,215", "-unknown-"},  // a map shorter than the day
    };
    // A fresh table of two lines for each case; its prefix 0 matches the phone, so an unknown cost
    // can come from nothing but the tariff line.
    for (const Case& c : cases)
        EXPECT_EQ(phoneCostOf({"0 National", "National ALL " + c.costLine}, "0221", at(23, 12, 0)),
                  c.cost)
            << c.costLine;
}

TEST(PhoneCost, ALongTariffLineIsReadWhole) {
    // Twenty zones' entries: the one of zone T, the zone all day, lies past the 255th
    // character, and a comment follows it.
    std::string entries;
    for (char zone = 'A'; zone <= 'T'; ++zone)
        entries += std::string(" ") + zone + "," + std::to_string(zone - 'A' + 100) + ",6000";
    const std::string line =
        "National ALL " + repeated('T', 48) + entries + " ; zone T all the day long";
    ASSERT_EQ(line.size(), 307u);
    ASSERT_GT(line.find(" T,"), 255u);
    TempDir dir;
    const std::string path = dir.write("COST.TBL", "0 National\r\n" + line + "\r\n");
    EXPECT_EQ(PhoneCost("0221", path, at(23, 12, 0)), "1,19/600,0 sec");
}

TEST(PhoneCost, ReadsTheTableFileAfreshOnEveryCall) {
    TempDir dir;
    const std::string path =
        dir.write("COST.TBL", "0 National\r\nNational ALL " + repeated('A', 48) + " A,12,215\r\n");
    // The user's path keeps its case; the file is found in any case.
    EXPECT_EQ(PhoneCost("0221", dir / "cost.tbl", at(23, 12, 0)), "0,12/21,5 sec");
    // The same file with new contents: a table remembered from the call before would still give
    // 0,12/21,5 sec.
    dir.write("COST.TBL", "0 National\r\nNational ALL " + repeated('A', 48) + " A,150,900\r\n");
    EXPECT_EQ(PhoneCost("0221", path, at(23, 12, 0)), "1,50/90,0 sec");
    // Edited on this system: LF alone ends a line as well.
    dir.write("COST.TBL", "0 National\nNational ALL " + repeated('A', 48) + " A,5,60\n");
    EXPECT_EQ(PhoneCost("0221", path, at(23, 12, 0)), "0,05/6,0 sec");
    // A file that isn't there is no error for the caller; it gives the same text as a table
    // without a match.
    EXPECT_EQ(PhoneCost("0221", dir / "missing.tbl", at(23, 12, 0)), "-unknown-");
    // A FIFO in its place is never opened (it would wait for a writer).
    ASSERT_EQ(::mkfifo((dir / "fifo.tbl").c_str(), 0600), 0);
    // Were the FIFO opened for reading, the test would hang here rather than fail.
    EXPECT_EQ(PhoneCost("0221", dir / "fifo.tbl", at(23, 12, 0)), "-unknown-");
    EXPECT_EQ(PhoneCost("0221", "", at(23, 12, 0)), "-unknown-");
}

}  // namespace
}  // namespace nodelist
