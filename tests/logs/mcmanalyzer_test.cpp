/*
 * Feeds short hand-written McMail logs to the analyser and checks the call entries that come out.
 * Most tests go through mcm(), whose result holds the entries together with the start offset of
 * each line and the total size, so a byte range can be checked against the lines it covers. The
 * tests that look at the state between lines build the analyser themselves and call feed()
 * directly. Date, last time, caller name and kind live on from line to line, so the order of the
 * lines in a case is part of what it tests.
 */
#include "logs/mcmanalyzer.h"

#include <gtest/gtest.h>

#include "log_fixture.h"

namespace {

using logs::lkMailIn;
using logs::lkMailOut;
using logs::lkUnknown;
using logtest::feedLines;

// The log is read as that of node 3, which is where the expected Node comes from. A test passes
// its own today only where the current year matters, as in the dated line form.
logtest::Fed mcm(const std::vector<std::string>& lines,
                 const platform::LocalDateTime& today = logtest::kToday) {
    return feedLines<logs::McmAnalyzer>(lines, 3, today);
}

TEST(McmAnalyzer, TimeOnlyFormTakesTheComingUpDateAndCountsMidnight) {
    const std::vector<std::string> lines = {
        "+ 23:50:00  McMail 1.0 coming up (17 Jun 1997)",
        "~ 23:51:00  Serial: ATA",
        "+ 23:51:20  Serial: CONNECT 33600/ARQ",
        "+ 23:51:22  Sysop Hans Mustermann",
        "+ 23:55:00  Hang up the line",
        "~ 00:10:00  Serial: ATA",  // below the last time outside a call: the next day
        "+ 00:10:20  Serial: CONNECT 28800",
        "+ 00:12:00  Hang up the line",
    };
    const auto fed = mcm(lines);
    ASSERT_EQ(fed.entries.size(), 2u);
    const auto& a = *fed.entries[0];
    EXPECT_EQ(a.Date, "17 Jun 97");
    EXPECT_EQ(a.Time, "23:51:20");
    EXPECT_EQ(a.Name, "Hans Mustermann");
    EXPECT_EQ(a.Kind, lkMailIn);
    EXPECT_EQ(a.Node, 3);
    EXPECT_EQ(a.FileIndex, 5);
    EXPECT_EQ(a.StartPos, fed.lineStarts[2]);
    // The range is half open: it starts at the CONNECT line, not at the ATA before it, and ends
    // where the line after the hang-up begins.
    EXPECT_EQ(a.EndPos, fed.lineStarts[5]);
    const auto& b = *fed.entries[1];
    // 00:10:00 is below 23:55:00, so the date moves on from 17 to 18 June before the second call
    // opens.
    EXPECT_EQ(b.Date, "18 Jun 97");
    EXPECT_EQ(b.Time, "00:10:20");
    // The name went out with the first entry, so this call, which has no Sysop line, doesn't
    // inherit Hans Mustermann.
    EXPECT_EQ(b.Name, "[Unknown]");
    EXPECT_EQ(b.StartPos, fed.lineStarts[6]);
    EXPECT_EQ(b.EndPos, fed.size);
}

// Only a line that holds text can show that midnight passed: a flag with nothing after it
// carries no time stamp.
TEST(McmAnalyzer, AFlagWithoutTextIsNoTimeStampForMidnight) {
    struct Case {
        const char* line;
        const char* date;
    };
    // If a bare flag counted as an empty time, it would sort below 23:50:00 and push the date to
    // 18 June. In the last case the day moves once only, since 23:55:00 is above 00:01:00 again.
    const Case cases[] = {
        {"+", "17 Jun 97"},
        {"~", "17 Jun 97"},
        {"+ ", "17 Jun 97"},
        {"~     ", "17 Jun 97"},
        {"+ 00:01:00  Modem reset", "18 Jun 97"},  // a real time stamp after midnight
    };
    for (const Case& c : cases) {
        const auto fed = mcm({
            "+ 23:50:00  McMail 1.0 coming up (17 Jun 1997)",
            c.line,
            "+ 23:55:00  Serial: CONNECT 33600",
            "+ 23:58:00  Hang up the line",
        });
        ASSERT_EQ(fed.entries.size(), 1u) << c.line;
        EXPECT_EQ(fed.entries[0]->Date, c.date) << '"' << c.line << '"';
    }
}

TEST(McmAnalyzer, WithoutAnyDateThePlaceholderTurnsInto02Jan00AfterMidnight) {
    const auto fed = mcm({
        "+ 22:00:00  Serial: CONNECT 9600",
        "+ 22:05:00  Hang up the line",
        "  22:06:00  idle",
        "+ 01:00:00  Serial: CONNECT 9600",
        "+ 01:05:00  Hang up the line",
    });
    ASSERT_EQ(fed.entries.size(), 2u);
    EXPECT_EQ(fed.entries[0]->Date, "?? Xxx ??");
    // 01:00:00 is below the times before it, and the day step counts from the placeholder as if it
    // were 1 January 00. The CONNECT that reveals midnight already carries the new date.
    EXPECT_EQ(fed.entries[1]->Date, "02 Jan 00");
}

TEST(McmAnalyzer, DatedFormTakesDayAndMonthOfTheLineAndTheCurrentYear) {
    const auto fed = mcm(
        {
            "+ 16 Jun 23:59:00  McMail 1.0 coming up (16 Jun 1995)",  // ignored when dated
            "+ 17 Jun 10:00:20  Serial: CONNECT 33600",
            "+ 17 Jun 10:00:22  Remote Aka: 2:2476/418@fidonet",
            "+ 17 Jun 10:04:00  Hang up the line",
        },
        {.year = 2031, .month = 12, .day = 31});
    ASSERT_EQ(fed.entries.size(), 1u);
    // The year is that of the today passed in, 2031, not the 1995 of the banner. The fall from
    // 23:59:00 to 10:00:20 adds no day, because a dated line brings its own.
    EXPECT_EQ(fed.entries[0]->Date, "17 Jun 31");
    EXPECT_EQ(fed.entries[0]->Time, "10:00:20");
}

TEST(McmAnalyzer, HandOverToTheBbsGivesNoEntryAndTheNameCarriesOn) {
    const auto fed = mcm({
        "~ 10:00:00  Serial: ATA",
        "+ 10:00:20  Serial: CONNECT 33600",
        "+ 10:00:22  Sysop Ulrike Becker",
        "+ 10:00:30  Exit with errorlevel 10 to BBS",
        "+ 10:00:31  Hang up the line",  // no call open any more
        "~ 11:00:00  Serial: ATA",
        "+ 11:00:20  Serial: CONNECT 33600",
        "+ 11:05:00  Hang up the line",
    });
    ASSERT_EQ(fed.entries.size(), 1u);
    EXPECT_EQ(fed.entries[0]->Time, "11:00:20");
    // A call that ends without an entry leaves its name standing, and the 11:00 call has no Sysop
    // line to replace it.
    EXPECT_EQ(fed.entries[0]->Name, "Ulrike Becker");
}

TEST(McmAnalyzer, SecondConnectRestartsTheCall) {
    const auto fed = mcm({
        "+ 10:00:20  Serial: CONNECT 33600",
        "+ 10:00:22  Sysop Hans Mustermann",
        "+ 10:01:20  Serial: CONNECT 14400",
        "+ 10:05:00  Hang up the line",
    });
    ASSERT_EQ(fed.entries.size(), 1u);
    // Time and start offset move to the second CONNECT, while the name read before it stays. The
    // first CONNECT leaves no entry of its own.
    EXPECT_EQ(fed.entries[0]->Time, "10:01:20");
    EXPECT_EQ(fed.entries[0]->StartPos, fed.lineStarts[2]);
    EXPECT_EQ(fed.entries[0]->Name, "Hans Mustermann");
}

TEST(McmAnalyzer, CallOpenAtTheEndGivesNoEntry) {
    const auto fed = mcm({
        "+ 10:00:20  Serial: CONNECT 33600",
        "+ 10:00:22  Sysop Hans Mustermann",
        "+ 10:01:00  0017002D.PKT transmit successful",
    });
    EXPECT_TRUE(fed.entries.empty());
}

// The end of the input closes the open call, as it closes an open visit of the BBS log.
TEST(McmAnalyzer, FinishClosesTheOpenCallAtTheEnd) {
    logs::McmAnalyzer m(1, logtest::kToday, nullptr);
    // The second argument is the offset just past the line: 33 characters and CR LF make 35.
    m.feed("+ 10:00:20  Serial: CONNECT 33600", 35);
    ASSERT_TRUE(m.inCall());
    m.finish(40);
    EXPECT_FALSE(m.inCall());
    EXPECT_EQ(m.offset(), 40);
}

TEST(McmAnalyzer, OtherFlagsAreOnlyCounted) {
    const auto fed = mcm({
        ": 09:00:00  Serial: CONNECT 1200",  // not analysed
        "+ 10:00:20  Serial: CONNECT 33600",
        "  10:00:21  Sysop Somebody Else",
        "# 10:00:22  Hang up the line",
        "! 10:00:23  Hang up the line",
        "",
        "+ 10:05:00  Hang up the line",
    });
    ASSERT_EQ(fed.entries.size(), 1u);
    EXPECT_EQ(fed.entries[0]->StartPos, fed.lineStarts[1]);
    // Had the hang-up flagged # or ! been obeyed, the entry would end there. The skipped lines,
    // even the empty one, still move the offset on, so the end matches the size.
    EXPECT_EQ(fed.entries[0]->EndPos, fed.size);
    EXPECT_EQ(fed.entries[0]->Name, "[Unknown]");
}

TEST(McmAnalyzer, KindFollowsTheKeywordRules) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        uint8_t kind;
    };
    // Calling marks a call as outgoing only together with a cost. In the Aka case the receive
    // comes first, and the transmit after it doesn't turn the kind round.
    const Case cases[] = {
        {"outgoing",
         {"+ 10:00:00  Calling 2:240/1 (Box), Cost: 8 Pf", "+ 10:00:20  Serial: CONNECT 9600",
          "+ 10:01:00  Hang up the line"},
         lkMailOut},
        {"Calling without cost",
         {"+ 10:00:00  Calling 2:240/1", "+ 10:00:20  Serial: CONNECT 9600",
          "+ 10:01:00  Hang up the line"},
         lkUnknown},
        {"answered",
         {"~ 10:00:00  Serial: ATA", "+ 10:00:20  Serial: CONNECT 9600",
          "+ 10:01:00  Hang up the line"},
         lkMailIn},
        {"Aka starts the call with kind 0, receive decides",
         {"~ 10:00:00  Serial: ATA", "+ 10:00:22  Remote Aka: 2:240/1",
          "+ 10:00:30  A.MO1 receive successful", "+ 10:00:40  B.PKT transmit successful",
          "+ 10:01:00  Hang up the line"},
         lkMailIn},
        {"transmit starts a call as outgoing",
         {"+ 10:00:30  A.PKT transmit successful", "+ 10:01:00  Hang up the line"},
         lkMailOut},
        {"answer inside a call changes the kind",
         {"+ 10:00:00  Calling 2:240/1, Cost: 1", "+ 10:00:20  Serial: CONNECT 9600",
          "~ 10:00:21  Serial: ATA", "+ 10:01:00  Hang up the line"},
         lkMailIn},
    };
    for (const Case& c : cases) {
        const auto fed = mcm(c.lines);
        ASSERT_EQ(fed.entries.size(), 1u) << c.name;
        EXPECT_EQ(fed.entries[0]->Kind, c.kind) << c.name;
    }
}

// No CONNECT is needed: the transmit line opens the call and lends it its time, so the Sysop line
// after it finds a call open.
TEST(McmAnalyzer, TransmitStartsACallWithItsOwnTime) {
    const auto fed = mcm({
        "+ 10:00:30  A.PKT transmit successful",
        "+ 10:00:40  Sysop Klaus Koch",
        "+ 10:01:00  Hang up the line",
    });
    ASSERT_EQ(fed.entries.size(), 1u);
    EXPECT_EQ(fed.entries[0]->Time, "10:00:30");
    EXPECT_EQ(fed.entries[0]->Name, "Klaus Koch");
}

TEST(McmAnalyzer, SysopOutsideACallIsIgnoredAndLongNamesAreCut) {
    const auto fed = mcm({
        "+ 09:00:00  Sysop Not Taken",
        "+ 10:00:20  Serial: CONNECT 9600",
        "+ 10:00:21  Sysop Abcdefghij Klmnopqrst Uvwxyzabcd Efghij",
        "+ 10:01:00  Hang up the line",
    });
    ASSERT_EQ(fed.entries.size(), 1u);
    // The name in the log has 39 characters; the last four, "ghij", fall away at the limit of 35.
    EXPECT_EQ(fed.entries[0]->Name, "Abcdefghij Klmnopqrst Uvwxyzabcd Ef");
    EXPECT_EQ(fed.entries[0]->Name.size(), 35u);
}

TEST(McmAnalyzer, ComingUpDateEdgeCases) {
    struct Case {
        const char* line;
        const char* date;
    };
    // The two century digits are dropped from the 11 characters taken: "03 Jan 2001" gives "03 Jan
    // 01". By the same cut "08:00:00  M", the start of the text after the flag, gives "08:00:0 M".
    // With neither bracket in the line the date stays empty.
    const Case cases[] = {
        {"+ 08:00:00  McMail coming up (03 Jan 2001)", "03 Jan 01"},
        {"+ 08:00:00  McMail coming up (03 Jan 2001 and more)", "03 Jan 01"},  // 11 at most
        {"+ 08:00:00  McMail coming up without a date", ""},
        {"+ 08:00:00  McMail coming up 1997)", "08:00:0 M"},  // no "(": from the start
    };
    for (const Case& c : cases) {
        std::string date;
        logs::McmAnalyzer m(1, logtest::kToday, nullptr);
        m.feed(c.line, 0);
        EXPECT_EQ(m.date(), c.date) << c.line;
    }
}

// One analyser reads both lines, so the second result shows that the answer for a dated line
// doesn't stick.
TEST(McmAnalyzer, DateInLineIsDecidedPerLine) {
    logs::McmAnalyzer m(1, logtest::kToday, nullptr);
    m.feed("+ 17 Jun 10:00:00  x", 0);
    EXPECT_TRUE(m.dateInLine());
    m.feed("+    10:00:00  x", 0);  // trimmed first
    EXPECT_FALSE(m.dateInLine());
}

}  // namespace
