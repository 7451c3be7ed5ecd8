// Counting the calls of each day, kind and line.

#include "stats/callsperday.h"

#include <gtest/gtest.h>

#include "call_fixture.h"
#include "logs/calldate.h"

namespace stats {
namespace {

int64_t day(int year, int month, int d) {
    return logs::dayNumberOf({year, month, d});
}

// Dated and undated calls are both counted by number of calls, not by add: 2 + 1 + 1 + 3 + 1 = 8
// dated, 4 + 1 = 5 undated.
TEST(CallsPerDay, CountsEachDayByKindPerLineAndForAllLines) {
    VectorCallSource calls;
    calls.add("21 Dec 26", 1, logs::lkMailIn, 2);
    calls.add("21 Dec 26", 2, logs::lkBBSCall);
    calls.add("21 Dec 26", 2, 7);  // an unknown kind counts as ?
    calls.add("01 Jan 27", 3, logs::lkMailOut, 3);
    calls.add("17 Jun 97", 1, logs::lkUnknown);  // a century apart: 1997
    calls.add("?? Xxx ??", 1, logs::lkMailIn, 4);
    calls.add("Xxx ??", 2, logs::lkBBSCall);
    const CallsPerDay counts = CallsPerDay::of(calls);

    EXPECT_EQ(counts.firstDay(), day(1997, 6, 17));
    EXPECT_EQ(counts.lastDay(), day(2027, 1, 1));
    EXPECT_EQ(counts.lines(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counts.on(day(2026, 12, 21), kAllLines), (KindCounts{2, 0, 1, 1}));
    EXPECT_EQ(counts.on(day(2026, 12, 21), 2), (KindCounts{0, 0, 1, 1}));
    EXPECT_EQ(counts.on(day(2026, 12, 21), 3), (KindCounts{}));
    EXPECT_EQ(counts.on(day(2026, 12, 22), kAllLines), (KindCounts{}));
    // The busiest day is measured over its kinds together: 2 + 1 + 1 = 4 on 21 December against 3
    // on 1 January.
    EXPECT_EQ(counts.busiest(day(2026, 12, 1), day(2027, 1, 31), kAllLines), 4u);
    // Starting one day later drops the 4, so the 3 of 1 January wins.
    EXPECT_EQ(counts.busiest(day(2026, 12, 22), day(2027, 1, 31), kAllLines), 3u);
    EXPECT_EQ(counts.busiest(day(2026, 12, 1), day(2027, 1, 31), 1), 2u);
    EXPECT_EQ(counts.busiest(day(2027, 1, 2), day(2027, 1, 31), kAllLines), 0u);
    EXPECT_EQ(counts.dated(), 8u);
    EXPECT_EQ(counts.undated(), 5u);
}

// A call without a usable date adds neither a day nor its line, so only undated() shows that it
// was there.
TEST(CallsPerDay, NoCallsGiveNoDays) {
    VectorCallSource calls;
    calls.add("?? Xxx ??", 1, logs::lkMailIn);
    const CallsPerDay counts = CallsPerDay::of(calls);
    EXPECT_FALSE(counts.firstDay());
    EXPECT_FALSE(counts.lastDay());
    EXPECT_TRUE(counts.lines().empty());
    EXPECT_EQ(counts.undated(), 1u);
    EXPECT_EQ(CallsPerDay::of(VectorCallSource{}).dated(), 0u);
}

}  // namespace
}  // namespace stats
