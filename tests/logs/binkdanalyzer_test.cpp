// binkd's sessions as calls: from logs binkd wrote (fixtures), from written cases, and
// dated across the turns of the year.

#include "logs/binkdanalyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_files.h"
#include "log_fixture.h"
#include "logs/analysis.h"
#include "logs/logidentity.h"
#include "support/temp_dir.h"

namespace {

std::string fixture(const std::string& name) {
    return TempDir::read(std::string(LOGLENS_LOG_FIXTURES) + "/" + name);
}

// The calls of binkd logs as the list holds them.
std::vector<logs::TLogEntry> analyse(const logs::LogSources& logs) {
    logs::TLogEntryCollection entries;
    logs::analyzeLogs(logs::onlyFormat(logs::binkdLogFormat(), logs), logs::kMaxLogNodes,
                      logtest::kToday, entries, nullptr);
    return logtest::entriesOf(entries);
}

struct Expected {
    uint8_t kind;
    std::string date, time, name;
    uint8_t result;
    logs::SessionFigures figures;
    std::string tag;  // "[28339]": its lines are those of the tag
};

// The lines of the log that carry the tag, in their order.
std::vector<std::string> linesOfTag(const std::string& log, const std::string& tag) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < log.size()) {
        const size_t lf = log.find('\n', from);
        const std::string line = log.substr(from, lf - from);
        if (line.find(" " + tag + " ") != std::string::npos) lines.push_back(line);
        from = lf == std::string::npos ? log.size() : lf + 1;
    }
    return lines;
}

std::vector<std::string> entryLines(const std::string& path, const logs::TLogEntry& entry) {
    uisupport::UntypedFile file;
    EXPECT_TRUE(uisupport::FileOpenRead(file, path));
    std::vector<std::string> lines;
    logs::binkdSessionLines(file, entry, [&](std::string line) { lines.push_back(line); });
    return lines;
}

void expectCalls(const std::string& name, const std::vector<Expected>& expected) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string log = fixture(name);
    const std::string path = dir.write(name, log);
    logtest::setModified(path, 2027, 1, 2);
    const std::vector<logs::TLogEntry> calls = analyse({{path, 3}});
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        const logs::TLogEntry& c = calls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.Kind, e.kind);
        EXPECT_EQ(c.Node, 3);
        EXPECT_EQ(c.FileIndex, logs::fileIndexOf({logs::formatIndexOf(logs::binkdLogFormat()), 0}));
        EXPECT_EQ(c.Date, e.date);
        EXPECT_EQ(c.Time, e.time);
        EXPECT_EQ(c.Name, e.name);
        EXPECT_EQ(c.Result, e.result);
        EXPECT_EQ(c.Figures, e.figures);
        // Its lines, however many sessions interleave: those of its tag, first to last.
        EXPECT_EQ(entryLines(path, c), linesOfTag(log, e.tag));
    }
}

TEST(BinkdAnalyzer, TheCallersLogGivesEverySessionAndRefusedConnection) {
    using logs::lkMailIn, logs::lkMailOut, logs::srOK, logs::srFailed, logs::srNone;
    expectCalls(
        "binkd-caller.log",
        {
            {lkMailOut, "02 Jan 27", "19:50:12", "Sysop b", srOK, {}, "[28334]"},
            {lkMailOut, "02 Jan 27", "19:50:12", "Sysop b", srOK, {2500, 300, 2, 1}, "[28339]"},
            {lkMailIn, "02 Jan 27", "19:50:12", "Sysop c", srFailed, {}, "[28344]"},
            {lkMailOut, "02 Jan 27", "19:50:12", "2:5020/9@fidonet", srNone, {}, "[28347]"},
            // Three calls at once, started in this order.
            {lkMailOut, "02 Jan 27", "19:50:23", "Sysop b", srOK, {300000000, 0, 1, 0}, "[28473]"},
            {lkMailOut, "02 Jan 27", "19:50:23", "2:5020/9@fidonet", srNone, {}, "[28475]"},
            {lkMailOut, "02 Jan 27", "19:50:23", "Sysop c", srFailed, {}, "[28474]"},
        });
}

// The last session's process was killed mid-transfer: it has no "done" line and ends at
// its own last line, not at the daemon's word of the signal.
TEST(BinkdAnalyzer, TheAnswerersLogGivesTheSessionsAndTheOneCutOff) {
    using logs::lkMailIn, logs::srOK, logs::srNone;
    expectCalls(
        "binkd-answerer.log",
        {
            {lkMailIn, "02 Jan 27", "19:50:12", "Sysop a", srOK, {}, "[28335]"},
            {lkMailIn, "02 Jan 27", "19:50:12", "Sysop a", srOK, {300, 2500, 1, 2}, "[28340]"},
            {lkMailIn, "02 Jan 27", "19:50:33", "Sysop a", srNone, {}, "[28646]"},
        });
}

std::string joinLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct Call {
    std::string date, time, name;
};

std::vector<Call> callsOf(const std::vector<std::string>& lines, int year, int month, int day) {
    TempDir dir;
    const std::string path = dir.write("binkd", joinLf(lines));
    logtest::setModified(path, year, month, day);
    std::vector<Call> calls;
    for (const logs::TLogEntry& e : logs::binkdCalls(dir / "binkd*", 0, logtest::kToday))
        calls.push_back({e.Date.str(), e.Time.str(), e.Name.str()});
    return calls;
}

bool operator==(const Call& a, const Call& b) {
    return a.date == b.date && a.time == b.time && a.name == b.name;
}
void PrintTo(const Call& c, std::ostream* out) {
    *out << c.date << ' ' << c.time << ' ' << c.name;
}

TEST(BinkdAnalyzer, NamesTheSysopElseTheFirstAddressElseUnknown) {
    const std::vector<Call> calls = callsOf(
        {
            "+ 05 May 10:00:00 [10] incoming session with 192.0.2.1",
            "+ 05 May 10:00:01 [10] addr: 2:240/1@fidonet",
            "+ 05 May 10:00:01 [10] addr: 2:240/2@fidonet",
            "+ 05 May 10:00:02 [10] done (from 2:240/1@fidonet, OK, S/R: 0/0 (0/0 bytes))",
            "+ 05 May 10:01:00 [11] incoming session with 192.0.2.2",
            "? 05 May 10:01:01 [11] recv: Connection reset by peer",
            "+ 05 May 10:01:01 [11] done (?, failed, S/R: 0/0 (0/0 bytes))",
            "  05 May 10:01:01 [11] session closed, quitting...",
            "+ 05 May 10:02:00 [12] call to 2:240/5@fidonet",
            "- 05 May 10:02:00 [12] ZYZ  Klaus Koch ",
            "+ 05 May 10:02:00 [12] addr: 2:240/5@fidonet",
            "- 05 May 10:02:00 [12] ZYZ Another",
        },
        2025, 5, 6);
    EXPECT_EQ(calls, (std::vector<Call>{{"05 May 25", "10:00:00", "2:240/1@fidonet"},
                                        {"05 May 25", "10:01:00", "[Unknown]"},
                                        {"05 May 25", "10:02:00", "Klaus Koch"}}));
}

// Each step back in the month is a new year; the last line lies in the year of the file's
// modification time.
TEST(BinkdAnalyzer, DatesSessionsAcrossTheTurnsOfTheYear) {
    const auto session = [](const std::string& day, const std::string& tag) {
        return std::vector<std::string>{
            "+ " + day + " 23:59:58 [" + tag + "] incoming session with 192.0.2.1",
            "- " + day + " 23:59:59 [" + tag + "] ZYZ Sysop " + tag,
            "  " + day + " 23:59:59 [" + tag + "] session closed, quitting..."};
    };
    const auto log = [&](const std::vector<std::pair<std::string, std::string>>& days) {
        std::vector<std::string> lines;
        for (const auto& [day, tag] : days) {
            const auto s = session(day, tag);
            lines.insert(lines.end(), s.begin(), s.end());
        }
        return lines;
    };
    EXPECT_EQ(callsOf(log({{"30 Dec", "1"}, {"31 Dec", "2"}, {"01 Jan", "3"}}), 2025, 1, 1),
              (std::vector<Call>{{"30 Dec 24", "23:59:58", "Sysop 1"},
                                 {"31 Dec 24", "23:59:58", "Sysop 2"},
                                 {"01 Jan 25", "23:59:58", "Sysop 3"}}));
    // Three years; a session whose lines run past midnight into the new year keeps the
    // year of its start.
    std::vector<std::string> three =
        log({{"15 Nov", "1"}, {"20 Jan", "2"}, {"10 Dec", "3"}, {"05 Mar", "4"}});
    three.insert(three.begin() + 9, {"+ 31 Dec 23:59:59 [7] incoming session with 192.0.2.9",
                                     "  01 Jan 00:00:03 [7] session closed, quitting..."});
    EXPECT_EQ(callsOf(three, 2025, 3, 6),
              (std::vector<Call>{{"15 Nov 23", "23:59:58", "Sysop 1"},
                                 {"20 Jan 24", "23:59:58", "Sysop 2"},
                                 {"10 Dec 24", "23:59:58", "Sysop 3"},
                                 {"31 Dec 24", "23:59:59", "[Unknown]"},
                                 {"05 Mar 25", "23:59:58", "Sysop 4"}}));
}

// binkd takes a line's time before it waits for the log: the month's last day may come
// behind the first lines of the next month, and that is no turn of the year.
TEST(BinkdAnalyzer, ALineOfTheMonthBeforeWrittenLateTurnsNoYear) {
    EXPECT_EQ(callsOf({"+ 01 Apr 00:00:00 [1] incoming session with 192.0.2.1",
                       "+ 31 Mar 23:59:59 [2] incoming session with 192.0.2.2",
                       "+ 02 Apr 10:00:00 [3] incoming session with 192.0.2.3"},
                      2025, 4, 2),
              (std::vector<Call>{{"31 Mar 25", "23:59:59", "[Unknown]"},
                                 {"01 Apr 25", "00:00:00", "[Unknown]"},
                                 {"02 Apr 25", "10:00:00", "[Unknown]"}}));
}

// Sessions that start in the same second on the same line are all listed, each once.
TEST(BinkdAnalyzer, SessionsStartedInOneSecondAreAllListed) {
    std::vector<std::string> lines;
    for (int tag = 1; tag <= 5; ++tag)
        lines.push_back("+ 05 May 10:00:00 [" + std::to_string(tag) + "] call to 2:240/" +
                        std::to_string(tag) + "@fidonet");
    const std::vector<Call> calls = callsOf(lines, 2025, 5, 5);
    ASSERT_EQ(calls.size(), 5u);
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].name, "2:240/" + std::to_string(i + 1) + "@fidonet");
}

// The daemon's own lines, garbage, control bytes and lines longer than the reader takes
// make no call and move no session's range off its lines.
TEST(BinkdAnalyzer, DaemonLinesAndGarbageMakeNoCall) {
    const std::string longPath(400, 'p');
    TempDir dir;
    const std::string log = joinLf({
        "",
        "  05 May 09:59:00 [1] BEGIN, binkd/1.1a-115/Linux -D binkd.conf",
        "- 05 May 09:59:00 [1] incoming from 192.0.2.1 (40000)",
        std::string("\0\x01\x1b[2J", 7),
        "+ 05 May 10:00:00 [2] incoming session with 192.0.2.1",
        "x 05 May 10:00:00 [2 broken",
        "+ 05 May 10:00:01 [2] sending /" + longPath + " as a.pkt (10)",
        "  05 May 10:00:02 [1] rc(2)=0",
        "  05 May 10:00:03 [1] the queue is empty, quitting...",
        "+ 05 May 10:00:04 [3] incoming session with 192.0.2.1",
        "+ 05 May 10:00:05 [3] done (from 2:240/1@fidonet, OK, S/R: 0/1 (0/99 bytes))",
        "  05 May 10:00:05 [3] session closed, quitting...",
    });
    const std::string path = dir.write("binkd", log);
    const std::vector<logs::TLogEntry> calls = analyse({{path, 0}});
    ASSERT_EQ(calls.size(), 2u);
    // The long line's every part is the first session's.
    const std::vector<std::string> first = entryLines(path, calls[0]);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1] + first[2], "+ 05 May 10:00:01 [2] sending /" + longPath + " as a.pkt (10)");
    EXPECT_EQ(calls[1].Name, "2:240/1@fidonet");
    EXPECT_EQ(calls[1].Figures, (logs::SessionFigures{0, 99, 0, 1}));
}

// A pattern reads the rotated logs oldest first, the compressed one through zlib; an
// entry of the compressed log shows its lines from it.
TEST(BinkdAnalyzer, APatternReadsTheRotatedLogsTheCompressedOnesToo) {
    TempDir dir;
    const std::string older = fixture("binkd-caller.log");
    const std::string newer = fixture("binkd-answerer.log");
    logtest::writeGzip(dir / "binkd.1.gz", older);
    logtest::setModified(dir / "binkd.1.gz", 2027, 1, 1);
    logtest::setModified(dir.write("binkd", newer), 2027, 1, 2);
    dir.write("binkd.conf", "not a log");  // not matched by the pattern below
    const logs::FormatLogNames files = logs::logFilesNow(
        logs::onlyFormat(logs::binkdLogFormat(), {{dir / "binkd*.*z", 4}, {dir / "binkd", 4}}));
    ASSERT_EQ(files[logs::formatIndexOf(logs::binkdLogFormat())],
              (logs::LogSources{{dir / "binkd.1.gz", 4}, {dir / "binkd", 4}}));
    logs::TLogEntryCollection entries;
    logs::analyzeLogs(files, logs::kMaxLogNodes, logtest::kToday, entries, nullptr);
    ASSERT_EQ(entries.count(), 10u);
    const uint8_t gzipIndex = logs::fileIndexOf({logs::formatIndexOf(logs::binkdLogFormat()), 0});
    size_t fromGzip = 0;
    for (const logs::TLogEntry& e : entries) {
        if (e.FileIndex != gzipIndex) continue;
        ++fromGzip;
        if (e.Figures.filesSent == 2) {  // the session of [28339]
            const std::vector<std::string> lines = entryLines(dir / "binkd.1.gz", e);
            EXPECT_EQ(lines, linesOfTag(older, "[28339]"));
        }
    }
    EXPECT_EQ(fromGzip, 7u);
}

TEST(SessionSummary, SaysTheOutcomeAndTheFigures) {
    EXPECT_EQ(logs::sessionSummary(logs::srOK, {2500, 300, 2, 1}),
              " OK, S/R: 2/1 files (2500/300 bytes)");
    EXPECT_EQ(logs::sessionSummary(logs::srFailed, {}), " failed, S/R: 0/0 files (0/0 bytes)");
    EXPECT_EQ(logs::sessionSummary(logs::srNone, {1, 1, 1, 1}), "");
}

}  // namespace
