// The sessions of every kind between real binkd nodes, as binkd itself reports them in
// its logs, and the analysis of those logs: it gives exactly those sessions.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fileio/untypedfile.h"
#include "logs/analysis.h"
#include "logs/binkdanalyzer.h"
#include "logs/logentrycollection.h"
#include "logs/logidentity.h"
#include "platform/clock.h"
#include "support/binkdaccount.h"
#include "support/binkdscenarios.h"
#include "support/temp_dir.h"

namespace binkdpeer {
namespace {

#define SKIP_WITHOUT_BINKD() \
    if (binkdProgram().empty()) GTEST_SKIP() << "binkd is not installed (Debian package binkd)"

std::vector<std::string> described(const std::string& log) {
    std::vector<std::string> rows;
    for (const BinkdSession& s : binkdAccount(log))
        rows.push_back(describe(s));
    return rows;
}

std::string figures(int sent, int received, int64_t sentBytes, int64_t receivedBytes) {
    return " S/R " + std::to_string(sent) + "/" + std::to_string(received) + " (" +
           std::to_string(sentBytes) + "/" + std::to_string(receivedBytes) + ")";
}

TEST(BinkdPeer, SessionsOfEveryKindAsBinkdReportsThem) {
    SKIP_WITHOUT_BINKD();
    TempDir dir;
    BinkdScenarios run(dir.path());
    ASSERT_TRUE(run.runAll()) << run.failure();
    using S = BinkdScenarios;
    const int64_t ab = run.packetSize(run.a, run.b), ba = run.packetSize(run.b, run.a),
                  cb = run.packetSize(run.c, run.b);
    const std::string toB = "to 2:5020/2@fidonet \"Bob Sysop\"";
    const std::string fromA = "from 2:5020/1@fidonet \"Alice Sysop\"";
    const std::string fromC = "from 2:5020/3@fidonet \"Carol Sysop\"";
    const std::string none = figures(0, 0, 0, 0);

    EXPECT_EQ(described(run.a.log()),
              (std::vector<std::string>{
                  toB + " OK" + none,
                  toB + " OK" + figures(2, 2, ab + S::kReportSize, ba + S::kNodelistSize),
                  "to 2:5020/9@fidonet \"\" refused" + none,
                  toB + " OK" + figures(1, 0, S::kSlowSize, 0),
                  toB + " cut off" + none,
                  toB + " failed" + none,
              }))
        << run.a.log();
    EXPECT_EQ(described(run.b.log()),
              (std::vector<std::string>{
                  fromA + " OK" + none,
                  fromA + " OK" + figures(2, 2, ba + S::kNodelistSize, ab + S::kReportSize),
                  fromC + " OK" + figures(0, 1, 0, S::kPhotoSize),
                  fromC + " failed" + none,
                  fromA + " OK" + figures(0, 1, 0, S::kSlowSize),
                  fromC + " OK" + figures(0, 1, 0, cb),
                  fromA + " failed" + none,
                  fromA + " cut off" + none,
              }))
        << run.b.log();
    EXPECT_EQ(described(run.c.log()), (std::vector<std::string>{
                                          toB + " OK" + figures(1, 0, S::kPhotoSize, 0),
                                          toB + " failed" + none,
                                          toB + " OK" + figures(1, 0, cb, 0),
                                      }))
        << run.c.log();
}

// The account read from the kept logs, for the cases the runs above do not make.
TEST(BinkdPeer, AccountOfTheKeptLogs) {
    struct Case {
        const char* file;
        std::vector<std::string> sessions;
    };
    const std::string none = figures(0, 0, 0, 0);
    const Case cases[] = {
        // Dropped before it knew the remote: "done (?, failed, ...)".
        {"in-aka-busy.log", {"from 2:5020/1@fidonet \"Alice Sysop\" failed" + none}},
        {"out-remote-busy.log", {"to 2:5020/2@fidonet \"Bob Sysop\" failed" + none}},
        {"out-node-busy-here.log", {}},
        // The poll of a dead node runs beside the killed call.
        {"out-killed-mid-transfer.log",
         {"to 2:5020/2@fidonet \"Bob Sysop\" cut off" + none,
          "to 2:5020/9@fidonet \"\" refused" + none}},
    };
    for (const Case& c : cases) {
        const std::string log = TempDir::read(std::string(LOGLENS_BINKD_FIXTURES) + c.file);
        ASSERT_FALSE(log.empty()) << c.file;
        EXPECT_EQ(described(log), c.sessions) << c.file;
    }
}

// A call of the list, as far as binkd's account tells it.
struct Call {
    uint8_t kind = 0;
    std::string date, time, name;
    uint8_t result = 0;
    logs::SessionFigures figures;
    int64_t start = 0;  // its first line's offset
    std::vector<std::string> lines;
    bool operator==(const Call&) const = default;
};
void PrintTo(const Call& c, std::ostream* out) {
    *out << "\n  kind " << int(c.kind) << " " << c.date << " " << c.time << " \"" << c.name
         << "\" result " << int(c.result) << " S/R " << c.figures.filesSent << "/"
         << c.figures.filesReceived << " (" << c.figures.bytesSent << "/" << c.figures.bytesReceived
         << ") at " << c.start << ", " << c.lines.size() << " lines";
    if (!c.lines.empty()) *out << ": " << c.lines.front() << " ... " << c.lines.back();
}

// What binkd reported: the remote's sysop, else its address, else none known; a result
// where a "done" line gave one (not for a refused call, nor a session cut off); dated in
// the year the log was last written.
Call reported(const BinkdSession& s, int year) {
    Call c;
    c.kind = s.outgoing ? logs::lkMailOut : logs::lkMailIn;
    char yy[4];
    std::snprintf(yy, sizeof yy, "%02d", year % 100);
    c.date = s.start.substr(0, 6) + " " + yy;
    c.time = s.start.substr(7);
    c.name = !s.sysop.empty() ? s.sysop : !s.address.empty() ? s.address : "[Unknown]";
    c.result = !s.done ? logs::srNone : s.ok ? logs::srOK : logs::srFailed;
    c.figures = {static_cast<uint64_t>(s.sentBytes), static_cast<uint64_t>(s.receivedBytes),
                 static_cast<uint32_t>(s.sentFiles), static_cast<uint32_t>(s.receivedFiles)};
    c.start = s.offset;
    c.lines = s.lines;
    return c;
}

Call analysed(const logs::TLogEntry& e, const std::string& path) {
    Call c{e.Kind, e.Date.str(), e.Time.str(), e.Name.str(), e.Result, e.Figures, e.StartPos, {}};
    uisupport::UntypedFile file;
    EXPECT_TRUE(uisupport::FileOpenRead(file, path));
    logs::binkdSessionLines(file, e, [&c](std::string line) { c.lines.push_back(line); });
    return c;
}

int modifiedYear(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    return local.tm_year + 1900;
}

// Every session binkd reported in a log of sources is a call of entries from that log,
// with its kind, date, time, name, result, figures and lines, and there is no other.
void expectCallsOf(const logs::LogSources& sources, const logs::TLogEntryCollection& entries) {
    std::map<size_t, std::vector<Call>> found;
    for (const logs::TLogEntry& e : entries) {
        const std::optional<logs::LogIdentity> log = logs::logIdentityOf(e.FileIndex);
        ASSERT_TRUE(log && log->place < sources.size()) << int(e.FileIndex);
        EXPECT_EQ(e.Node, sources[log->place].node);
        found[log->place].push_back(analysed(e, sources[log->place].name));
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].name);
        const int year = modifiedYear(sources[i].name);
        const std::string log = TempDir::read(sources[i].name);
        std::vector<Call> expected;
        for (const BinkdSession& s : binkdAccount(log))
            expected.push_back(reported(s, year));
        std::vector<Call>& calls = found[i];
        std::sort(calls.begin(), calls.end(),
                  [](const Call& x, const Call& y) { return x.start < y.start; });
        EXPECT_EQ(calls, expected) << log;
    }
}

// Pieces of 300 bytes: most cut through sessions that interleave.
std::vector<int64_t> smallPieces(int64_t size, int64_t, unsigned) {
    std::vector<int64_t> cuts;
    for (int64_t at = 300; at < size; at += 300)
        cuts.push_back(at);
    return cuts;
}

// The logs of one site's BINKDLOG lines (sources: the files and their line numbers), read
// line by line and in small pieces on four threads, give the sessions binkd reported.
void expectTheSessionsBinkdReported(const logs::LogSources& sources) {
    for (const bool inPieces : {false, true}) {
        SCOPED_TRACE(inPieces ? "in pieces" : "line by line");
        logs::TLogEntryCollection entries;
        const logs::FormatLogNames names = logs::onlyFormat(logs::binkdLogFormat(), sources);
        if (inPieces)
            logs::analyzeLogsParallel(names, logs::kMaxLogNodes, platform::localNow(), entries,
                                      nullptr, 4, logs::startWorkerThread, smallPieces);
        else
            logs::analyzeLogs(names, logs::kMaxLogNodes, platform::localNow(), entries, nullptr);
        expectCallsOf(sources, entries);
    }
}

// The files a BINKDLOG pattern names now, all on line 0.
logs::LogSources matching(const std::string& pattern) {
    const logs::FormatLogNames files =
        logs::logFilesNow(logs::onlyFormat(logs::binkdLogFormat(), {{pattern, 0}}));
    return files[logs::formatIndexOf(logs::binkdLogFormat())];
}

// The nodes' logs each on a line of its own, and all three by one pattern: their
// sessions of one second are told apart.
TEST(BinkdPeer, TheAnalysisGivesExactlyTheSessionsBinkdReported) {
    SKIP_WITHOUT_BINKD();
    TempDir dir;
    BinkdScenarios run(dir.path());
    ASSERT_TRUE(run.runAll()) << run.failure();
    expectTheSessionsBinkdReported(
        {{run.a.logPath(), 1}, {run.b.logPath(), 2}, {run.c.logPath(), 3}});
    const logs::LogSources byPattern = matching(dir / "*/binkd.log");
    ASSERT_EQ(byPattern.size(), 3u);
    expectTheSessionsBinkdReported(byPattern);
}

// The same for the logs kept from earlier runs, without binkd: more logs than a site has
// lines, many of their sessions in one second.
TEST(BinkdPeer, TheKeptLogsAnalyseToTheSessionsBinkdReported) {
    TempDir dir;
    for (const auto& e : std::filesystem::directory_iterator(LOGLENS_BINKD_FIXTURES))
        if (e.path().extension() == ".log")
            dir.write("kept/" + e.path().filename().string(), TempDir::read(e.path().string()));
    const logs::LogSources kept = matching(dir / "kept/*.log");
    ASSERT_GE(kept.size(), 10u);
    expectTheSessionsBinkdReported(kept);
}

}  // namespace
}  // namespace binkdpeer
