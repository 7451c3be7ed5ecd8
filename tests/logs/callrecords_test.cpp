/*
 * Checks how a log's date text becomes a calendar date, and how calls are written as CSV and JSON
 * records. The date tests also go from date to day number and back. The record tests share a
 * fixture: they set the log names, add calls, and hand collection and names together to a writer,
 * which finds each call's log through its file index. The whole output is compared as one text, so
 * quoting, field order and line ends all count.
 */
#include "logs/callrecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <tuple>

#include "logs/calldate.h"
#include "logs/logidentity.h"

namespace {

using logs::CallDate;
using namespace std::string_literals;

TEST(CallDateOf, ReadsTheDaysTheListSortsBy) {
    struct Case {
        std::string text;
        std::optional<CallDate> date;
    };
    // The century turns between 80 and 81: "31 Dec 80" is in 2080, "01 Jan 81" in 1981. The last
    // text keeps its NUL through the s suffix; a plain literal would end at "17".
    const Case cases[] = {
        {"17 Jun 97", CallDate{1997, 6, 17}},
        {"01 Jan 00", CallDate{2000, 1, 1}},
        {"31 Dec 80", CallDate{2080, 12, 31}},
        {"01 Jan 81", CallDate{1981, 1, 1}},
        {"03 Okt 96", CallDate{1996, 10, 3}},  // German month names count
        {"7 Mai 26", CallDate{2026, 5, 7}},
        {"29 Feb 96", CallDate{1996, 2, 29}},
        {"29 Feb 97", std::nullopt},  // no such day
        {"?? Xxx ??", std::nullopt},  // a log without dates
        {"Xxx ??", std::nullopt},
        {"17 Foo 97", std::nullopt},
        {"x7 Jun 97", std::nullopt},
        {"", std::nullopt},
        {"17\0Jun 97"s, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<CallDate> date = logs::callDateOf(c.text);
        ASSERT_EQ(date.has_value(), c.date.has_value()) << c.text;
        if (!date) continue;
        EXPECT_EQ(date->year, c.date->year) << c.text;
        EXPECT_EQ(date->month, c.date->month) << c.text;
        EXPECT_EQ(date->day, c.date->day) << c.text;
    }
    // Day 0 is 1 January 1970, so the day after it is 1.
    EXPECT_EQ(logs::dayNumberOf(CallDate{1970, 1, 2}), 1);
    // There and back must give the same date, at the start of the count, on a leap day and at the
    // latest year a two-digit date can give.
    for (const CallDate d : {CallDate{1970, 1, 1}, CallDate{2000, 2, 29}, CallDate{2080, 12, 31}}) {
        const CallDate back = logs::callDateOfDay(logs::dayNumberOf(d));
        EXPECT_EQ(std::tie(back.year, back.month, back.day), std::tie(d.year, d.month, d.day));
    }
}

class CallRecords : public ::testing::Test {
  protected:
    // The format picks the row in names and the node, less one, the column: format 1 and node 2
    // lead to names[1][1].
    void add(uint8_t kind, uint8_t node, std::string_view date, std::string_view name,
             int64_t start, int64_t end, size_t format = 0) {
        auto e = std::make_unique<logs::TLogEntry>(
            logs::fileIndexOf({format, static_cast<size_t>(node - 1)}), node);
        e->Kind = kind;
        e->Date = date;
        // Counts up from 10:00:10 with each call, so that calls of one date and node are not
        // refused as equal and stay in the order they were added.
        e->Time = "10:00:" + std::to_string(10 + entries.count());
        e->Name = name;
        e->StartPos = start;
        e->EndPos = end;
        entries.Insert(std::move(e));
    }

    logs::TLogEntryCollection entries;
    logs::FormatLogNames names = logs::perNodeLogs({}, {});
};

// Quotes are doubled inside a quoted field, and a comma or line break alone calls for quoting, in
// the log's path too. An unknown date gives an empty field. The end offset 4000000000 does not fit
// a signed 32-bit number.
TEST_F(CallRecords, CsvQuotesWhatNeedsItAndKeepsEveryByteOfTheNames) {
    names[0][0].name = "/srv/log/MCM1.LOG";
    names[1][1].name = "/srv/log/RA,2.LOG";
    add(logs::lkMailIn, 1, "17 Jun 97", "J\x81rgen \"Q\" M\x81ller", 0, 120);
    add(logs::lkBBSCall, 2, "17 Jun 97", "a,b\r\nc\0d\x1b"s, 35, 4000000000, 1);
    add(logs::lkUnknown, 1, "?? Xxx ??", "", 7, 9);
    std::ostringstream out;
    logs::writeCallsCsv(entries, names, out);
    EXPECT_EQ(out.str(),
              "kind,line,date,time,name,log,start,end\r\n"
              "In,1,1997-06-17,10:00:10,\"J\u00fcrgen \"\"Q\"\" M\u00fcller\",/srv/log/MCM1.LOG,0,"
              "120\r\n" +
                  "BBS,2,1997-06-17,10:00:11,\"a,b\r\nc\0d\x1b\",\"/srv/log/RA,2.LOG\","
                  "35,4000000000\r\n"s +
                  "?,1,,10:00:12,,/srv/log/MCM1.LOG,7,9\r\n");
}

TEST_F(CallRecords, JsonEscapesControlsAndGivesAMissingDateAsNull) {
    names[0][2].name = "/srv/\x84/MCM3.LOG";  // the configured name is code page 437 too
    add(logs::lkMailOut, 3, "17 Jun 97", "\"\\\0\x1f\x7f\xdb"s, 1, 2);
    add(logs::lkMailIn, 4, "?? Xxx ??", "x", 3, 4);  // a node without a log name
    std::ostringstream out;
    logs::writeCallsJson(entries, names, out);
    EXPECT_EQ(out.str(),
              "[\n"
              "{\"kind\":\"Out\",\"line\":3,\"date\":\"1997-06-17\",\"time\":\"10:00:10\","
              "\"name\":\"\\\"\\\\\\u0000\\u001f\\u007f\u2588\",\"log\":\"/srv/\u00e4/MCM3.LOG\","
              "\"start\":1,\"end\":2},\n"
              "{\"kind\":\"In\",\"line\":4,\"date\":null,\"time\":\"10:00:11\",\"name\":\"x\","
              "\"log\":\"\",\"start\":3,\"end\":4}\n"
              "]\n");
}

// With no calls a reader still gets a valid document of either kind.
TEST_F(CallRecords, NoCallsGiveTheHeaderAndAnEmptyArray) {
    std::ostringstream csv, json;
    logs::writeCallsCsv(entries, names, csv);
    logs::writeCallsJson(entries, names, json);
    EXPECT_EQ(csv.str(), "kind,line,date,time,name,log,start,end\r\n");
    EXPECT_EQ(json.str(), "[]\n");
}

}  // namespace
