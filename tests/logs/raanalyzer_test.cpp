#include "logs/raanalyzer.h"

#include <gtest/gtest.h>

#include "log_fixture.h"

namespace {

using logtest::feedLines;

logtest::Fed ra(const std::vector<std::string>& lines,
                const platform::LocalDateTime& today = logtest::kToday) {
    return feedLines<logs::RaAnalyzer>(lines, 2, today);
}

TEST(RaAnalyzer, SeparatorStyleDayWithThreeVisits) {
    const auto fed = ra({
        "----------  Tue 17 Jun 97",
        "+ 10:10:05  Hans Mustermann on-line at 33600 BPS",
        "> 10:12:00  Read messages in area 3",
        "+ 10:20:00  User off-line",
        "  10:30:00  Mailer answers",
        "+ 11:00:00  Ulrike Becker on-line at 14400 BPS",
        "> 11:02:00  Downloaded FILE.ZIP",
        "+ 12:00:00  Klaus Koch on-line at 2400 BPS",  // ends the visit before
        "> 12:01:00  Wrote a message",
    });
    ASSERT_EQ(fed.entries.size(), 3u);
    const auto& a = *fed.entries[0];
    EXPECT_EQ(a.Date, "17 Jun 97");
    EXPECT_EQ(a.Time, "10:10:05");
    EXPECT_EQ(a.Name, "Hans Mustermann");
    EXPECT_EQ(a.StartPos, fed.lineStarts[1]);
    EXPECT_EQ(a.EndPos, fed.lineStarts[4]);  // the off-line line is included
    const auto& b = *fed.entries[1];
    EXPECT_EQ(b.Name, "Ulrike Becker");
    EXPECT_EQ(b.StartPos, fed.lineStarts[5]);
    EXPECT_EQ(b.EndPos, fed.lineStarts[7]);  // up to the start of the next on-line line
    const auto& c = *fed.entries[2];
    EXPECT_EQ(c.Name, "Klaus Koch");
    EXPECT_EQ(c.EndPos, fed.size);  // open at the end: the rest of the file
    for (const auto& e : fed.entries) {
        EXPECT_EQ(e->Kind, logs::lkBBSCall);
        EXPECT_EQ(e->Node, 2);
        EXPECT_EQ(e->FileIndex, 4);
        EXPECT_EQ(e->Date, "17 Jun 97");
    }
}

// A visit lasting past midnight began on the day before the separator, however it ends;
// the visits after the separator take the new day.
TEST(RaAnalyzer, VisitOpenAcrossTheSeparatorKeepsTheDayItBegan) {
    const std::vector<std::vector<std::string>> endings = {
        {"+ 00:10:00  User off-line", "+ 00:20:00  Ulrike Becker on-line at 33600 BPS"},
        {"+ 00:20:00  Ulrike Becker on-line at 33600 BPS"},  // ends the open visit
        {"> 00:10:00  Read messages"},                       // open at the end of the log
    };
    for (const auto& ending : endings) {
        std::vector<std::string> lines = {
            "----------  Tue 17 Jun 97",
            "+ 23:50:00  Hans Mustermann on-line at 33600 BPS",
            "----------  Wed 18 Jun 97",
        };
        lines.insert(lines.end(), ending.begin(), ending.end());
        const auto fed = ra(lines);
        ASSERT_GE(fed.entries.size(), 1u) << ending.front();
        EXPECT_EQ(fed.entries[0]->Name, "Hans Mustermann");
        EXPECT_EQ(fed.entries[0]->Date, "17 Jun 97") << ending.front();
        EXPECT_EQ(fed.entries[0]->Time, "23:50:00");
        for (size_t i = 1; i < fed.entries.size(); ++i)
            EXPECT_EQ(fed.entries[i]->Date, "18 Jun 97") << ending.front();
    }
}

TEST(RaAnalyzer, WithoutSeparatorThePlaceholderLosesItsFirstFourCharacters) {
    const auto fed = ra({"+ 10:10:05  Hans Mustermann on-line at 33600 BPS"});
    ASSERT_EQ(fed.entries.size(), 1u);
    EXPECT_EQ(fed.entries[0]->Date, "xx ??");  // "?? Xxx ??" without "?? X"
}

TEST(RaAnalyzer, DatedStyleTakesTheCurrentYear) {
    const auto fed = ra(
        {
            "+ 17-Jun 10:10:05 RA02 Hans Mustermann on-line at 33600 BPS",
            "> 17-Jun 10:12:00 RA02 Read messages",
            "+ 17 Jun 10:20:00 RA02 User off-line",
        },
        {.year = 2031, .month = 12, .day = 31});
    ASSERT_EQ(fed.entries.size(), 1u);
    EXPECT_EQ(fed.entries[0]->Date, "17 Jun 31");
    EXPECT_EQ(fed.entries[0]->Time, "10:10:05");
    EXPECT_EQ(fed.entries[0]->Name, "Hans Mustermann");
    EXPECT_EQ(fed.entries[0]->EndPos, fed.size);
}

TEST(RaAnalyzer, NamesAtTheEdgePositions) {
    struct Case {
        const char* line;
        const char* name;
    };
    const Case cases[] = {
        // Separator style: the name runs from the 13th character.
        {"+ 10:00:00  on-line at 2400", ""},     // keyword at the 13th
        {"+ 10:00:00   on-line at 2400", ""},    // at the 14th
        {"+ 10:00:00  X on-line at 2400", "X"},  // at the 15th
        {"+ 10:00:00  Xon-line at 2400", ""},    // the character before the keyword is lost
        {"+ 10:00:00  Abcdefghij Klmnopqrst Uvwxyzabcd Efghij on-line at 2400",
         "Abcdefghij Klmnopqrst Uvwxyzabcd Ef"},  // cut to 35
        // Dated style: from the 24th.
        {"+ 17 Jun 10:00:00 RA02 on-line at 2400", ""},   // at the 24th
        {"+ 17 Jun 10:00:00 RA02  on-line at 2400", ""},  // at the 25th
        {"+ 17 Jun 10:00:00 RA02 Y on-line at 2400", "Y"},
    };
    for (const Case& c : cases) {
        const auto fed = ra({c.line});
        ASSERT_EQ(fed.entries.size(), 1u) << c.line;
        EXPECT_EQ(fed.entries[0]->Name, c.name) << c.line;
    }
}

TEST(RaAnalyzer, StyleIsDecidedPerLine) {
    struct Case {
        const char* line;
        bool sep;
    };
    const Case cases[] = {
        {"+ 10:00:00  text", true},
        {"----------  Tue 17 Jun 97", true},
        {"+ 17 Jun 10:00:00 RA02 text", false},
        {"1:34:00 text", false},  // an earlier ":" is the first
        {"", false},
    };
    for (const Case& c : cases) {
        logs::RaAnalyzer m(1, logtest::kToday, nullptr);
        m.feed(c.line, 0);
        EXPECT_EQ(m.sepStyle(), c.sep) << c.line;
    }
}

TEST(RaAnalyzer, OnlineAndOfflineInOneLineGiveAVisitOfThatLine) {
    const auto fed = ra({"+ 10:00:00  Hans on-line at 2400, User off-line", "+ 10:01:00  x"});
    ASSERT_EQ(fed.entries.size(), 1u);
    EXPECT_EQ(fed.entries[0]->StartPos, 0);
    EXPECT_EQ(fed.entries[0]->EndPos, fed.lineStarts[1]);
}

}  // namespace
