#include "logs/analysis.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <system_error>
#include <thread>

#include "fileio/untypedfile.h"
#include "log_fixture.h"
#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"
#include "support/temp_dir.h"

namespace {

// The reports in their order; also notes a report that came from another thread or an
// offset that went backwards.
class Recorder : public logs::AnalysisObserver {
  public:
    void emptyLog(const std::string& fileName) override {
        check();
        events.push_back("empty " + fileName);
    }
    void unreadableLog(const std::string& fileName, int error) override {
        check();
        events.push_back("unreadable " + fileName + ": " + std::strerror(error));
    }
    void beginLog(const std::string& title, int64_t size) override {
        check();
        events.push_back(title + " " + std::to_string(size));
        last = 0;
    }
    void progress(int64_t offset) override {
        check();
        if (offset < last) ++backwards;
        last = offset;
    }
    void endLog() override {
        check();
        events.push_back("end " + std::to_string(last));
    }

    std::vector<std::string> events;
    int64_t last = 0;
    int backwards = 0;
    int foreignThread = 0;

  private:
    void check() {
        if (std::this_thread::get_id() != caller_) ++foreignThread;
    }
    std::thread::id caller_ = std::this_thread::get_id();
};

// The lines and the bytes each took, as FileReadLine reads the file.
std::vector<std::pair<std::string, int64_t>> byFileReadLine(const std::string& path) {
    std::vector<std::pair<std::string, int64_t>> lines;
    uisupport::UntypedFile file;
    EXPECT_TRUE(uisupport::FileOpenRead(file, path));
    std::string line;
    int64_t pos = 0;
    while (!file.eof()) {
        uisupport::FileReadLine(line, file);
        lines.emplace_back(line, file.position() - pos);
        pos = file.position();
    }
    return lines;
}

TEST(AnalyzeLogs, EmptyAndUnreadableLogsAreReportedAndNodesWithoutNameSkipped) {
    TempDir dir;
    logs::NodeLogNames mcm, ra;
    const std::string mcm1 =
        logtest::joinCrLf({"~ 10:00:10  Serial: ATA", "+ 10:00:20  Serial: CONNECT 1",
                           "+ 10:01:00  Hang up the line"});
    const std::string ra1 = logtest::joinCrLf({"+ 10:00:20  Hans on-line at 2400"});
    mcm[0] = dir.write("MCM1.LOG", mcm1);
    mcm[1] = dir.write("MCM2.LOG", "");
    mcm[2] = dir / "MISSING.LOG";
    mcm[3] = "";  // no log name: nothing at all
    std::filesystem::create_directories(dir / "RA2.LOG");
    ra[1] = dir / "RA2.LOG";
    ra[0] = dir.write("RA1.LOG", ra1);
    mcm[4] =
        dir.write("MCM5.LOG", "+ 10:00:20  Serial: CONNECT 1\r\n+ 10:01:00  Hang up the line\r\n");
    Recorder rec;
    logs::TLogEntryCollection entries;
    logs::analyzeLogs(logs::perNodeLogs(mcm, ra), 4, logtest::kToday, entries,
                      &rec);  // node 5 is beyond MaxNodes
    const std::string m = std::to_string(mcm1.size()), r = std::to_string(ra1.size());
    const std::vector<std::string> expected = {
        "Analyzing MCM Logfile 1 " + m,
        "end " + m,
        "empty " + *mcm[1],
        "unreadable " + *mcm[2] + ": No such file or directory",
        "Analyzing RA Logfile 1 " + r,
        "end " + r,
        "unreadable " + *ra[1] + ": Is a directory",
    };
    EXPECT_EQ(rec.events, expected);
    EXPECT_EQ(rec.foreignThread, 0);
    // The BBS visit starts in the same second on node 1, but its date differs ("xx ??"
    // against "?? Xxx ??") and it sorts first: its day text is empty.
    ASSERT_EQ(entries.count(), 2u);
    EXPECT_EQ(entries.at(0).Kind, logs::lkBBSCall);
    EXPECT_EQ(entries.at(0).FileIndex, 2);
    EXPECT_EQ(entries.at(1).Kind, logs::lkMailIn);
    EXPECT_EQ(entries.at(1).FileIndex, 1);
    EXPECT_EQ(entries.at(1).Time, "10:00:20");
}

TEST(AnalyzeLogs, TheMailCallWinsOverTheBbsVisitOfTheSameSecond) {
    TempDir dir;
    logs::NodeLogNames mcm, ra;
    mcm[0] = dir.write("MCM1.LOG", logtest::joinCrLf({
                                       "+ 10:00:00  McMail coming up (17 Jun 1997)",
                                       "~ 10:00:10  Serial: ATA",
                                       "+ 10:00:20  Serial: CONNECT 1",
                                       "+ 10:01:00  Hang up the line",
                                   }));
    ra[0] = dir.write("RA1.LOG", logtest::joinCrLf({
                                     "----------  Tue 17 Jun 97",
                                     "+ 10:00:20  Hans on-line at 2400",
                                     "+ 10:00:50  Ulrike on-line at 2400",
                                 }));
    logs::TLogEntryCollection entries;
    logs::AnalyzeMcmLog(mcm, 1, logtest::kToday, entries, nullptr);
    logs::AnalyzeRaLog(ra, 1, logtest::kToday, entries, nullptr);
    ASSERT_EQ(entries.count(), 2u);
    EXPECT_EQ(entries.at(0).Kind, logs::lkMailIn);
    EXPECT_EQ(entries.at(0).Name, "[Unknown]");
    EXPECT_EQ(entries.at(1).Name, "Ulrike");
}

// Offsets are counted exactly: a line longer than 255 bytes (read in parts) shifts nothing.
TEST(AnalyzeLogs, OffsetsAreExactBehindLongLines) {
    TempDir dir;
    const std::string content = logtest::joinCrLf({
        "+ 09:00:00  " + std::string(600, 'x'),
        "+ 10:00:20  Serial: CONNECT 33600",
        ": 10:00:21  " + std::string(300, 'y'),
        "+ 10:01:00  Hang up the line",
        "  10:02:00  after",
    });
    logs::NodeLogNames mcm, ra;
    mcm[0] = dir.write("MCM1.LOG", content);
    ra[0] =
        dir.write("RA1.LOG", logtest::joinCrLf({"x", "+ 10:00:00  Hans on-line at 2400"}) + "tail");
    logs::TLogEntryCollection entries;
    logs::analyzeLogs(logs::perNodeLogs(mcm, ra), 1, logtest::kToday, entries, nullptr);
    ASSERT_EQ(entries.count(), 2u);
    const logs::TLogEntry& mail =
        entries.at(0).Kind == logs::lkBBSCall ? entries.at(1) : entries.at(0);
    const logs::TLogEntry& bbs =
        entries.at(0).Kind == logs::lkBBSCall ? entries.at(0) : entries.at(1);
    EXPECT_EQ(mail.StartPos, static_cast<int64_t>(content.find("+ 10:00:20")));
    EXPECT_EQ(mail.EndPos, static_cast<int64_t>(content.find("  10:02:00")));
    EXPECT_EQ(bbs.StartPos, 3);
    EXPECT_EQ(bbs.EndPos, 3 + 34 + 4);  // the file's size, without a final CR LF
}

// A site of four nodes whose logs hold duplicates. Each McMail log has 40 calls, two a
// minute, of which calls 4k and 4k+1 start in the same second (30 distinct calls). Each
// RemoteAccess log has a visit for every call i with i % 3 != 2 (27 visits), starting in
// the second of its mail call when i % 3 == 0 (14 visits) and 5 seconds later otherwise.
// Node 2's McMail log is empty, node 3 has no RemoteAccess log; node 4 repeats node 1 in
// the same seconds, which are no duplicates on another node.
struct DuplicateSite {
    DuplicateSite() {
        for (int n = 1; n <= 4; ++n) {
            const std::string node = std::to_string(n);
            std::vector<std::string> mail = {"+ 09:00:00  McMail coming up (17 Jun 1997)"};
            std::vector<std::string> bbs = {"----------  Tue 17 Jun 97"};
            for (int i = 0; i < 40; ++i) {
                const int second = i % 4 == 3 ? 30 : 20;
                const auto at = [&](int offset) {
                    char t[32];
                    std::snprintf(t, sizeof t, "10:%02d:%02d", 10 + i / 2, second + offset);
                    return std::string(t);
                };
                const std::string call = node + "/" + std::to_string(i);
                mail.push_back("~ " + at(0) + "  Serial: ATA");
                mail.push_back("+ " + at(0) + "  Serial: CONNECT 33600");
                mail.push_back("+ " + at(5) + "  Sysop Mail " + call);
                mail.push_back("+ " + at(8) + "  Hang up the line");
                if (i % 3 != 2) {
                    bbs.push_back("+ " + at(i % 3 == 0 ? 0 : 5) + "  Visit " + call +
                                  " on-line at 2400");
                    bbs.push_back("+ " + at(8) + "  User off-line");
                }
            }
            const size_t i = static_cast<size_t>(n - 1);
            mcm[i] = dir.write("MCM" + node + ".LOG", n == 2 ? "" : logtest::joinCrLf(mail));
            ra[i] = n == 3 ? dir / ("RA" + node + ".LOG")
                           : dir.write("RA" + node + ".LOG", logtest::joinCrLf(bbs));
        }
    }

    // The entries of one log after the other, each inserted on its own.
    std::unique_ptr<logs::TLogEntryCollection> oneByOne(bool mailFirst) const {
        auto entries = std::make_unique<logs::TLogEntryCollection>();
        const auto sink = [&](std::unique_ptr<logs::TLogEntry> e) {
            entries->Insert(std::move(e));
        };
        for (const bool mail : {mailFirst, !mailFirst}) {
            for (int n = 1; n <= 4; ++n) {
                const std::string& path = *(mail ? mcm : ra)[static_cast<size_t>(n - 1)];
                if (!std::filesystem::exists(path)) continue;
                const auto feed = [&](auto&& machine) {
                    int64_t end = 0;
                    for (const auto& [line, bytes] : byFileReadLine(path)) {
                        machine.feed(line, bytes);
                        end += bytes;
                    }
                    machine.finish(end);
                };
                if (mail) {
                    feed(logs::McmAnalyzer(n, logtest::kToday, sink));
                } else {
                    feed(logs::RaAnalyzer(n, logtest::kToday, sink));
                }
            }
        }
        return entries;
    }

    TempDir dir;
    logs::NodeLogNames mcm, ra;
};

// Entries per log file (index 2n-1: McMail of node n, 2n: RemoteAccess).
std::map<int, int> perFile(const logs::TLogEntryCollection& entries) {
    std::map<int, int> count;
    for (const logs::TLogEntry& e : entries)
        ++count[e.FileIndex];
    return count;
}

// However many threads read the logs, the collection is the one of reading them one after
// the other, down to which of two equal entries stays, and the reports come in that order.
TEST(AnalyzeLogsParallel, EqualsReadingTheLogsOneAfterTheOther) {
    const DuplicateSite site;
    const auto reference = site.oneByOne(true);
    // The mail call stays where a visit starts in its second.
    EXPECT_EQ(perFile(*reference),
              (std::map<int, int>{{1, 30}, {2, 27 - 14}, {4, 27}, {5, 30}, {7, 30}, {8, 13}}));
    const std::vector<logs::TLogEntry> expected = logtest::entriesOf(*reference);

    const auto size = [&](const std::optional<std::string>& name) {
        return std::to_string(TempDir::read(*name).size());
    };
    const std::vector<std::string> order = {
        "Analyzing MCM Logfile 1 " + size(site.mcm[0]),
        "end " + size(site.mcm[0]),
        "empty " + *site.mcm[1],
        "Analyzing MCM Logfile 3 " + size(site.mcm[2]),
        "end " + size(site.mcm[2]),
        "Analyzing MCM Logfile 4 " + size(site.mcm[3]),
        "end " + size(site.mcm[3]),
        "Analyzing RA Logfile 1 " + size(site.ra[0]),
        "end " + size(site.ra[0]),
        "Analyzing RA Logfile 2 " + size(site.ra[1]),
        "end " + size(site.ra[1]),
        "unreadable " + *site.ra[2] + ": No such file or directory",
        "Analyzing RA Logfile 4 " + size(site.ra[3]),
        "end " + size(site.ra[3]),
    };
    for (const unsigned threads : {1u, 2u, 3u, 7u, 0u}) {
        SCOPED_TRACE(threads);
        logs::TLogEntryCollection entries;
        Recorder rec;
        logs::analyzeLogsParallel(logs::perNodeLogs(site.mcm, site.ra), 4, logtest::kToday, entries,
                                  &rec, threads);
        EXPECT_EQ(logtest::entriesOf(entries), expected);
        EXPECT_EQ(rec.events, order);
        EXPECT_EQ(rec.foreignThread, 0);
        EXPECT_EQ(rec.backwards, 0);
    }
}

// At the process limit no worker (or only some) can be started: the calling thread reads
// the logs that are left, with the same entries and reports as a normal run.
TEST(AnalyzeLogsParallel, WithoutWorkerThreadsTheCallerReadsTheLogs) {
    const DuplicateSite site;
    logs::TLogEntryCollection normal;
    Recorder normalReports;
    logs::analyzeLogsParallel(logs::perNodeLogs(site.mcm, site.ra), 4, logtest::kToday, normal,
                              &normalReports, 4);
    ASSERT_EQ(logtest::entriesOf(normal), logtest::entriesOf(*site.oneByOne(true)));

    for (const int startable : {0, 1}) {
        SCOPED_TRACE(startable);
        int started = 0;
        const logs::ThreadStarter starter = logtest::limitedThreadStarter(startable, started);
        logs::TLogEntryCollection entries;
        Recorder rec;
        logs::analyzeLogsParallel(logs::perNodeLogs(site.mcm, site.ra), 4, logtest::kToday, entries,
                                  &rec, 4, starter);
        EXPECT_EQ(logtest::entriesOf(entries), logtest::entriesOf(normal));
        EXPECT_EQ(rec.events, normalReports.events);
        EXPECT_EQ(rec.foreignThread, 0);
    }
}

// Analysing into a collection that holds entries keeps those equal to new ones, as
// inserting one by one would: with the BBS logs read first, the visits stay.
TEST(AnalyzeLogsParallel, EntriesAlreadyPresentStay) {
    const DuplicateSite site;
    logs::TLogEntryCollection entries;
    logs::AnalyzeRaLog(site.ra, 4, logtest::kToday, entries, nullptr);
    logs::AnalyzeMcmLog(site.mcm, 4, logtest::kToday, entries, nullptr);
    EXPECT_EQ(perFile(entries),
              (std::map<int, int>{{1, 30 - 14}, {2, 27}, {4, 27}, {5, 30}, {7, 16}, {8, 27}}));
    EXPECT_EQ(logtest::entriesOf(entries), logtest::entriesOf(*site.oneByOne(false)));
}

}  // namespace
