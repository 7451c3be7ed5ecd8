// Re-reading logs with what the last analysis kept gives the entries of analysing them
// from their start, whether the logs only grew (then only the new bytes are read) or were
// rotated, truncated or rewritten (then they are read whole again).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "log_files.h"
#include "log_fixture.h"
#include "logs/analysis.h"
#include "logs/binkdanalyzer.h"
#include "logs/keptlogs.h"
#include "support/binkdloggen.h"
#include "support/loggen.h"
#include "support/temp_dir.h"

namespace {

// The sizes the progress windows were given, in order.
class Sizes : public logs::AnalysisObserver {
  public:
    void beginLog(const std::string&, int64_t size) override { sizes.push_back(size); }
    std::vector<int64_t> sizes;
};

using Cutter = logs::PieceCutter;

// Small pieces, so that the appended bytes are read in several.
std::vector<int64_t> smallPieces(int64_t size, int64_t, unsigned) {
    std::vector<int64_t> cuts;
    for (int64_t at = 3000; at < size; at += 3000)
        cuts.push_back(at);
    return cuts;
}
std::vector<int64_t> noPieces(int64_t, int64_t, unsigned) {
    return {};
}

struct Span {
    int fileIndex;
    int64_t start, end;
};

struct Analysis {
    std::vector<logs::TLogEntry> entries;
    std::vector<int64_t> sizes;
    std::vector<Span> spans;
};

// entries: the collection to fill, none for a new one.
Analysis analyse(const logs::NodeLogNames& mcm, const logs::NodeLogNames& ra, int nodes,
                 logs::AnalysisMemory* memory, unsigned threads, const Cutter& cutter,
                 logs::TLogEntryCollection* into = nullptr,
                 const platform::LocalDateTime& today = logtest::kToday) {
    logs::TLogEntryCollection own;
    logs::TLogEntryCollection& entries = into != nullptr ? *into : own;
    Sizes sizes;
    logs::analyzeLogsParallel(logs::perNodeLogs(mcm, ra), nodes, today, entries, &sizes, threads,
                              logs::startWorkerThread, cutter, memory);
    Analysis a;
    for (const logs::TLogEntry& e : entries) {
        a.entries.push_back(e);
        a.spans.push_back({e.FileIndex, e.StartPos, e.EndPos});
    }
    a.sizes = sizes.sizes;
    return a;
}

std::vector<logs::TLogEntry> fresh(const logs::NodeLogNames& mcm, const logs::NodeLogNames& ra,
                                   int nodes) {
    return analyse(mcm, ra, nodes, nullptr, 1, noPieces).entries;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void append(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

struct GrowingLogs {
    logs::NodeLogNames mcm, ra;
    std::vector<std::string> paths;     // every log, McMail first
    std::vector<std::string> contents;  // what each will hold in the end
};

// A generated site of two nodes (both McMail forms, both RA styles), every log holding
// only its first bytes for now.
GrowingLogs startSite(const TempDir& dir, int64_t bytesPerNode) {
    const loggen::Site generated = loggen::Generate(dir.path(), 2, bytesPerNode);
    GrowingLogs site;
    for (size_t i = 0; i < 2; ++i) {
        site.mcm[i] = generated.mcm[i];
        site.ra[i] = generated.ra[i];
    }
    // In the order the analysis reads them.
    for (const auto& logs : {generated.mcm, generated.ra}) {
        for (size_t i = 0; i < 2; ++i) {
            site.paths.push_back(logs[i]);
            site.contents.push_back(readAll(logs[i]));
        }
    }
    return site;
}

// Both ways of reading: line by line on one thread, and in pieces on several; the
// collection the last analysis filled brought up to date, or a new one.
struct Way {
    unsigned threads;
    Cutter cutter;
    bool sameCollection;
};
const Way kWays[] = {{1, noPieces, true}, {4, smallPieces, true}, {4, smallPieces, false}};

// Analyses with the memory into the collection the way says.
struct Reader {
    explicit Reader(const Way& way) : way(way) {}
    Analysis read(const GrowingLogs& site) {
        if (!way.sameCollection) entries = std::make_unique<logs::TLogEntryCollection>();
        return analyse(site.mcm, site.ra, 2, &memory, way.threads, way.cutter, entries.get());
    }
    const Way& way;
    logs::AnalysisMemory memory;
    std::unique_ptr<logs::TLogEntryCollection> entries =
        std::make_unique<logs::TLogEntryCollection>();
};

// The file index of the analysis' i-th log (McMail nodes 1 and 2, then RA).
int fileIndexOf(size_t i) {
    return i < 2 ? 2 * static_cast<int>(i) + 1 : 2 * static_cast<int>(i - 1);
}

TEST(ReReadLogs, GrownLogsGiveTheEntriesOfAFreshAnalysisReadingOnlyTheNewBytes) {
    for (const Way& way : kWays) {
        TempDir dir;
        GrowingLogs site = startSite(dir, 60000);
        std::mt19937 random(5);
        // Each log is let grow in steps cut anywhere: inside a line, between CR and LF,
        // inside a call; so an incomplete last line is completed by the next step.
        std::vector<size_t> written(site.paths.size());
        for (size_t i = 0; i < site.paths.size(); ++i) {
            written[i] = site.contents[i].size() / 3 + random() % 500;
            std::ofstream(site.paths[i], std::ios::binary)
                << site.contents[i].substr(0, written[i]);
        }
        Reader reader(way);
        reader.read(site);
        bool more = true;
        int steps = 0;
        int incompleteEnds = 0;  // a step began behind a line without its CR LF
        int callsAcross = 0;     // a call spans the end a log had before a step
        std::vector<int64_t> ends(site.paths.size());
        while (more) {
            more = false;
            std::vector<int64_t> expectedSizes;
            for (size_t i = 0; i < site.paths.size(); ++i) {
                const std::string& all = site.contents[i];
                const int64_t before = static_cast<int64_t>(written[i]);
                ends[i] = before;
                const size_t step = std::min<size_t>(random() % 3000 + 1, all.size() - written[i]);
                append(site.paths[i], all.substr(written[i], step));
                written[i] += step;
                more = more || written[i] < all.size();
                // Read again: from behind the last CR LF of what the log held before.
                const int64_t resume =
                    static_cast<int64_t>(all.rfind("\r\n", static_cast<size_t>(before) - 2) + 2);
                const int64_t read = static_cast<int64_t>(written[i]) - std::min(resume, before);
                if (read > 0) expectedSizes.push_back(read);
                if (resume < before) ++incompleteEnds;
            }
            const Analysis again = reader.read(site);
            ++steps;
            ASSERT_EQ(again.entries, fresh(site.mcm, site.ra, 2)) << "step " << steps;
            ASSERT_EQ(again.sizes, expectedSizes) << "step " << steps;
            for (const Span& span : again.spans)
                for (size_t i = 0; i < ends.size(); ++i)
                    if (span.fileIndex == fileIndexOf(i) && span.start < ends[i] &&
                        span.end > ends[i])
                        ++callsAcross;
        }
        EXPECT_GT(steps, 10);
        EXPECT_GT(incompleteEnds, 10);
        EXPECT_GT(callsAcross, 5);
    }
}

// What happens to the log between two analyses; in each case it does not simply grow.
struct Change {
    const char* what;
    void (*apply)(const std::string& path, const std::string& content);
};

void rotate(const std::string& path, const std::string& content) {
    // A new file under the name, longer than the old, with other calls behind its start.
    const std::string moved = path + ".old";
    std::rename(path.c_str(), moved.c_str());
    std::string other = content;
    other.replace(other.size() / 2, 0, content.substr(0, content.size() / 4));
    std::ofstream(path, std::ios::binary) << other;
}
void truncate(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content.substr(0, content.size() / 2);
}
void rewriteLastBlock(const std::string& path, const std::string& content) {
    // The same size, the last block's calls moved by a few bytes.
    std::string changed = content;
    const size_t from = changed.size() > 3000 ? changed.size() - 3000 : 0;
    changed.insert(from, "++\r\n");
    changed.resize(content.size());
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << changed;
}

const Change kChanges[] = {
    {"rotated", rotate},
    {"truncated", truncate},
    {"last block rewritten", rewriteLastBlock},
};

TEST(ReReadLogs, ALogThatDidNotOnlyGrowIsReadWholeAgain) {
    for (const Way& way : kWays) {
        for (const Change& change : kChanges) {
            TempDir dir;
            GrowingLogs site = startSite(dir, 40000);
            Reader reader(way);
            reader.read(site);
            std::vector<int64_t> expectedSizes;
            for (size_t i = 0; i < site.paths.size(); ++i) {
                change.apply(site.paths[i], site.contents[i]);
                expectedSizes.push_back(static_cast<int64_t>(readAll(site.paths[i]).size()));
            }
            const Analysis again = reader.read(site);
            EXPECT_EQ(again.entries, fresh(site.mcm, site.ra, 2)) << change.what;
            EXPECT_EQ(again.sizes, expectedSizes) << change.what;
        }
    }
}

TEST(ReReadLogs, UnchangedLogsShowNoProgressAndKeepTheirEntries) {
    TempDir dir;
    GrowingLogs site = startSite(dir, 30000);
    logs::AnalysisMemory memory;
    const Analysis first = analyse(site.mcm, site.ra, 2, &memory, 1, noPieces);
    ASSERT_EQ(first.sizes.size(), 4u);
    ASSERT_FALSE(first.entries.empty());
    const Analysis again = analyse(site.mcm, site.ra, 2, &memory, 1, noPieces);
    EXPECT_EQ(again.entries, first.entries);
    EXPECT_TRUE(again.sizes.empty());
}

// A mail call and a BBS visit of the same node starting in the same second: the mail
// call stays, also when its hang-up is only appended after the visit was listed.
TEST(ReReadLogs, AMailCallFinishedLaterTakesThePlaceOfTheVisitItEquals) {
    for (const Way& way : kWays) {
        TempDir dir;
        GrowingLogs site;
        site.paths = {dir.write("MCMAIL1.LOG", "+ 17 Jun 10:00:00 Serial: CONNECT 2400\r\n"),
                      dir.write("RA1.LOG",
                                "> 17-Jun 10:00:00  NODE Hans Muster on-line at 2400 baud\r\n"
                                "> 17-Jun 10:09:00  NODE User off-line\r\n")};
        site.mcm[0] = site.paths[0];
        site.ra[0] = site.paths[1];
        Reader reader(way);
        const Analysis first = reader.read(site);
        ASSERT_EQ(first.spans.size(), 1u);
        EXPECT_EQ(first.spans[0].fileIndex, 2);  // the visit
        append(site.paths[0], "+ 17 Jun 10:00:05 Sysop Fritz Fuchs\r\n+ 17 Jun 10:05:00 Hang");
        const Analysis half = reader.read(site);
        EXPECT_EQ(half.entries, fresh(site.mcm, site.ra, 2));
        append(site.paths[0], " up the line\r\n");
        const Analysis again = reader.read(site);
        EXPECT_EQ(again.entries, fresh(site.mcm, site.ra, 2));
        ASSERT_EQ(again.spans.size(), 1u);
        EXPECT_EQ(again.spans[0].fileIndex, 1);  // the mail call
    }
}

// Dated-form calls take their year from today, so on another day the logs are read whole.
TEST(ReReadLogs, OnAnotherDayTheLogsAreReadWholeAgain) {
    TempDir dir;
    GrowingLogs site = startSite(dir, 30000);
    logs::AnalysisMemory memory;
    logs::TLogEntryCollection entries;
    analyse(site.mcm, site.ra, 2, &memory, 1, noPieces, &entries);
    const platform::LocalDateTime nextYear{.year = 2025, .month = 6, .day = 1};
    const Analysis again = analyse(site.mcm, site.ra, 2, &memory, 1, noPieces, &entries, nextYear);
    EXPECT_EQ(again.entries,
              analyse(site.mcm, site.ra, 2, nullptr, 1, noPieces, nullptr, nextYear).entries);
    std::vector<int64_t> whole;
    for (const std::string& path : site.paths)
        whole.push_back(static_cast<int64_t>(readAll(path).size()));
    EXPECT_EQ(again.sizes, whole);
}

}  // namespace

namespace {

logs::FormatLogNames binkdLogs(const std::vector<std::string>& paths) {
    logs::LogSources sources;
    for (const std::string& path : paths)
        sources.push_back({path, 1});
    return logs::onlyFormat(logs::binkdLogFormat(), sources);
}

std::vector<logs::TLogEntry> binkdCalls(const logs::FormatLogNames& logNames,
                                        logs::AnalysisMemory* memory, unsigned threads,
                                        const Cutter& cutter, Sizes* sizes = nullptr) {
    logs::TLogEntryCollection entries;
    logs::analyzeLogsParallel(logNames, 1, logtest::kToday, entries, sizes, threads,
                              logs::startWorkerThread, cutter, memory);
    return logtest::entriesOf(entries);
}

}  // namespace

// A binkd log that grows by steps (cut inside sessions, one step into the next year, the
// file then modified in that year) is read on from where the last analysis stopped and
// gives the calls of reading it whole.
TEST(ReRead, BinkdLogGrowingIntoTheNextYearGivesTheCallsOfAFreshAnalysis) {
    TempDir dir;
    const std::string full = dir / "whole";
    ASSERT_TRUE(loggen::GenerateBinkd(full, 96 * 1024, 4, 12, 28, 900).ok);
    const std::string content = readAll(full);
    const std::string path = dir / "binkd";
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.threads);
        std::remove(path.c_str());
        logs::AnalysisMemory memory;
        int year = 2030;
        for (size_t at = 0; at < content.size();) {
            const size_t step = std::min<size_t>(content.size() - at, 7000 + at % 3001);
            append(path, content.substr(at, step));
            at += step;
            // Once the log holds a line of January, it was last written in the next year.
            if (content.substr(0, at).find("\n+ 01 Jan ") != std::string::npos ||
                content.substr(0, at).find("\n  01 Jan ") != std::string::npos ||
                content.substr(0, at).find("\n- 01 Jan ") != std::string::npos)
                year = 2031;
            logtest::setModified(path, year, 6, 1);
            Sizes sizes;
            const std::vector<logs::TLogEntry> reread =
                binkdCalls(binkdLogs({path}), &memory, way.threads, way.cutter, &sizes);
            ASSERT_EQ(reread, binkdCalls(binkdLogs({path}), nullptr, 1, noPieces)) << at;
            if (at > step) {
                ASSERT_EQ(sizes.sizes.size(), 1u);
                EXPECT_LE(sizes.sizes[0], static_cast<int64_t>(step) + 400);  // only what grew
            }
        }
        EXPECT_EQ(year, 2031);
    }
}

// A rotated log compressed with gzip is read whole, and again only once it changed; the
// log beside it goes on from where it stopped.
TEST(ReRead, ACompressedBinkdLogIsReadAgainOnlyOnceItChanged) {
    TempDir dir;
    const std::string old = dir / "old";
    const std::string now = dir / "binkd";
    const std::string packed = dir / "binkd.1.gz";
    ASSERT_TRUE(loggen::GenerateBinkd(old, 40 * 1024, 5).ok);
    ASSERT_TRUE(loggen::GenerateBinkd(now, 40 * 1024, 6).ok);
    const std::string later = readAll(now);
    const std::string first = later.substr(0, later.size() / 2);
    std::remove(now.c_str());
    append(now, first);
    logtest::writeGzip(packed, readAll(old));
    logtest::setModified(packed, 2030, 6, 1);
    logtest::setModified(now, 2030, 6, 1);
    const logs::FormatLogNames logNames = binkdLogs({packed, now});
    const auto packedSize = static_cast<int64_t>(readAll(packed).size());
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.threads);
        std::remove(now.c_str());
        append(now, first);
        logtest::setModified(now, 2030, 6, 1);
        logs::AnalysisMemory memory;
        Sizes sizes;
        binkdCalls(logNames, &memory, way.threads, way.cutter, &sizes);
        EXPECT_EQ(sizes.sizes,
                  (std::vector<int64_t>{packedSize, static_cast<int64_t>(first.size())}));
        append(now, later.substr(first.size()));
        logtest::setModified(now, 2030, 6, 1);
        Sizes grown;
        EXPECT_EQ(binkdCalls(logNames, &memory, way.threads, way.cutter, &grown),
                  binkdCalls(logNames, nullptr, 1, noPieces));
        ASSERT_EQ(grown.sizes.size(), 1u);  // only the log that grew, from where it stopped
        EXPECT_LE(grown.sizes[0], static_cast<int64_t>(later.size() - first.size()) + 400);
        // Compressed again with another log in it: read whole.
        logtest::writeGzip(packed, readAll(old) + first);
        logtest::setModified(packed, 2030, 6, 1);
        Sizes changed;
        EXPECT_EQ(binkdCalls(logNames, &memory, way.threads, way.cutter, &changed),
                  binkdCalls(logNames, nullptr, 1, noPieces));
        ASSERT_EQ(changed.sizes.size(), 1u);
        EXPECT_EQ(changed.sizes[0], static_cast<int64_t>(readAll(packed).size()));
        logtest::writeGzip(packed, readAll(old));
        logtest::setModified(packed, 2030, 6, 1);
    }
}
