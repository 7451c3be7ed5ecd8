// One log analysed in pieces on several threads gives, entry for entry and byte range for
// byte range, the entries of reading it line by line.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fileio/untypedfile.h"
#include "log_fixture.h"
#include "logs/analysis.h"
#include "logs/binkdanalyzer.h"
#include "logs/linestarts.h"
#include "support/binkdloggen.h"
#include "support/loggen.h"
#include "support/temp_dir.h"

namespace {

// Where FileReadLine begins each line of the file, and its size.
std::set<int64_t> lineStarts(const std::string& path) {
    std::set<int64_t> starts;
    uisupport::UntypedFile file;
    EXPECT_TRUE(uisupport::FileOpenRead(file, path));
    std::string_view line;
    int64_t at = 0;
    starts.insert(at);
    while (uisupport::fileReadLineView(line, file)) {
        at = file.position();
        starts.insert(at);
    }
    return starts;
}

// Bytes of few kinds, so that CR, LF, CR LF, pairs split by the 255-byte limit and lines
// longer than it are all common.
std::string crLfNoise(std::mt19937& random, size_t size) {
    std::string bytes;
    while (bytes.size() < size) {
        const unsigned pick = random() % 100;
        if (pick < 3) {
            bytes += std::string(random() % 600, 'x');
        } else if (pick < 20) {
            bytes += "\r\n";
        } else if (pick < 26) {
            bytes += '\r';
        } else if (pick < 32) {
            bytes += '\n';
        } else {
            bytes += static_cast<char>('a' + random() % 3);
        }
    }
    return bytes;
}

// Every position the search calls certain is a line start of the reader, wherever in the
// file the bytes searched begin.
TEST(CertainLineStart, IsALineStartOfEverySequentialRead) {
    TempDir dir;
    std::mt19937 random(11);
    int found = 0;
    for (int round = 0; round < 6; ++round) {
        const std::string bytes = crLfNoise(random, 6000);
        const std::set<int64_t> starts = lineStarts(dir.write("NOISE", bytes));
        for (size_t from = 0; from < bytes.size(); ++from) {
            const size_t at = logs::certainLineStart(std::string_view(bytes).substr(from));
            if (at == std::string_view::npos) continue;
            ++found;
            ASSERT_TRUE(starts.count(static_cast<int64_t>(from + at)))
                << "round " << round << " from " << from << " at " << at;
        }
    }
    EXPECT_GT(found, 1000);
}

TEST(CertainLineStart, NeedsTwoPairsCloseTogether) {
    const std::string line254(254, 'x');
    struct Case {
        std::string bytes;
        size_t expected;
    };
    const Case cases[] = {
        {"ab\r\ncd\r\nef", 8},
        {"\nab\r\n\r\n", 7},  // the first pair may end a line read from anywhere
        {"ab\r\ncd", std::string_view::npos},
        {"a\r\n" + line254 + "\r\n", std::string_view::npos},  // the second CR lies too far
        {"a\r\n" + std::string(252, 'x') + "\r\nb", 3 + 252 + 2},
        {"a\r\n" + std::string(253, 'x') + "\r\nb", std::string_view::npos},
        {"ab\rcd\n\r\nx\r\ny", 11},  // a lone CR or LF is no pair
        {"", std::string_view::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logs::certainLineStart(c.bytes), c.expected) << c.bytes.size();
}

using Cuts = std::vector<int64_t>;

// The logs analysed with threads threads, cut where cuts says (nothing: line by line on
// one thread); startable threads at most can be started.
std::vector<logs::TLogEntry> analyse(const logs::FormatLogNames& logNames, int nodes,
                                     unsigned threads, const std::function<Cuts(int64_t)>& cuts,
                                     int startable = 99) {
    int started = 0;
    const logs::ThreadStarter starter = logtest::limitedThreadStarter(startable, started);
    logs::TLogEntryCollection entries;
    // The test's own cuts, whatever the number of logs and threads.
    const logs::PieceCutter cutter = [&cuts](int64_t size, int64_t, unsigned) {
        return cuts(size);
    };
    logs::analyzeLogsParallel(logNames, nodes, logtest::kToday, entries, nullptr, threads, starter,
                              cutter);
    return logtest::entriesOf(entries);
}

std::vector<logs::TLogEntry> analyse(const logs::NodeLogNames& mcm, const logs::NodeLogNames& ra,
                                     int nodes, unsigned threads,
                                     const std::function<Cuts(int64_t)>& cuts, int startable = 99) {
    return analyse(logs::perNodeLogs(mcm, ra), nodes, threads, cuts, startable);
}

std::vector<logs::TLogEntry> lineByLine(const logs::NodeLogNames& mcm, const logs::NodeLogNames& ra,
                                        int nodes) {
    return analyse(mcm, ra, nodes, 1, [](int64_t) { return Cuts{}; });
}

// Lines that make the reader's life hard, put between the lines of a log: longer than
// 255 bytes, with the CR LF split by the limit, with lone CRs and LFs, flags alone.
std::string roughen(const std::string& log, std::mt19937& random) {
    const std::string odd[] = {
        "+ " + std::string(252, 'y'),  // 254 bytes: the limit ends the line on its CR
        "+ 23:59:58  " + std::string(400, 'z') + " Serial: CONNECT 2400",
        ": 10:00:00  lone\rCR and lone\nLF",
        "+",
        "~   ",
        "+ 00:00:01  Hang up the line" + std::string(240, ' '),
    };
    std::string out;
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find("\r\n", from);
        end = end == std::string::npos ? log.size() : end + 2;
        out.append(log, from, end - from);
        if (random() % 40 == 0) out += odd[random() % std::size(odd)] + "\r\n";
        from = end;
    }
    return out;
}

// Cuts of a log of size bytes: at random offsets, many on the LF of a CR LF pair, and
// inside calls.
Cuts randomCuts(const std::string& content, std::mt19937& random, int count) {
    Cuts cuts;
    for (int i = 0; i < count; ++i) {
        int64_t at = static_cast<int64_t>(random() % content.size());
        if (i % 2 == 0) {
            const size_t lf = content.find("\r\n", static_cast<size_t>(at));
            if (lf != std::string::npos) at = static_cast<int64_t>(lf + 1);
        }
        cuts.push_back(at);
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// Generated logs of both kinds and both McMail line forms (odd nodes time-only, even nodes
// dated), roughened, cut at random places, read by 2 or 4 threads or, when none can be
// started, by the calling thread.
TEST(ParallelAnalysis, GeneratedLogsCutAnywhereGiveTheEntriesOfReadingLineByLine) {
    TempDir dir;
    std::mt19937 random(5);
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        const loggen::Site site = loggen::Generate(dir.path(), 2, 96 * 1024, seed);
        ASSERT_EQ(site.mcm.size(), 2u);
        logs::NodeLogNames mcm, ra;
        std::map<int64_t, std::string> contents;  // by size, for the cutter
        for (size_t n = 0; n < 2; ++n) {
            for (const auto& [names, path] : {std::pair{&mcm, site.mcm[n]}, {&ra, site.ra[n]}}) {
                const std::string content = roughen(TempDir::read(path), random);
                dir.write(path.substr(dir.path().size()), content);
                (*names)[n] = path;
                contents[static_cast<int64_t>(content.size())] = content;
            }
        }
        ASSERT_EQ(contents.size(), 4u);
        const std::vector<logs::TLogEntry> expected = lineByLine(mcm, ra, 2);
        ASSERT_GT(expected.size(), 200u);
        for (const auto& [threads, startable] : {std::pair{2u, 99}, {4u, 99}, {4u, 0}}) {
            SCOPED_TRACE(threads);
            SCOPED_TRACE(startable);
            const auto cutter = [&](int64_t size) {
                return randomCuts(contents.at(size), random, 40);
            };
            EXPECT_EQ(analyse(mcm, ra, 2, threads, cutter, startable), expected);
        }
    }
}

// Small logs of the analysers' cases, cut once at every offset.
TEST(ParallelAnalysis, FixtureLogsCutAtEveryOffsetGiveTheEntriesOfReadingLineByLine) {
    struct Fixture {
        bool mcm;
        std::vector<std::string> lines;
    };
    const Fixture fixtures[] = {
        {true,
         {"+ 23:00:00  McMail coming up (17 Jun 1997)", "~ 23:10:00  Serial: ATA",
          "+ 23:10:05  Serial: CONNECT 2400", "+ 23:10:06  Remote Aka: 2:240/1",
          "+ 23:10:07  Sysop Hans Meier", "+ 23:10:09  A.PKT transmit successful",
          "+ 23:10:20  Hang up the line", "~ 23:50:00  Serial: RING", "~ 00:01:00  Serial: RING",
          "~ 00:01:02  Serial: RING", "+ 00:02:00  B.PKT receive successful",
          "+ 00:02:01  Sysop Ulrike", "+ 00:02:30  Exit with errorlevel 10 to BBS",
          "+ 00:03:00  Calling 2:240/5 (x), Cost: 3", "+ 00:03:30  Serial: CONNECT 9600",
          "+ 00:04:00  Hang up the line", "~ 00:03:00  Serial: RING",
          "+ 00:05:00  Remote Aka: 2:240/9", "+ 00:06:00  Hang up the line"}},
        {true,
         {"+ 17 Jun 09:00:00  Serial: ATA", "+ 17 Jun 09:00:10  Serial: CONNECT 2400",
          "+ " + std::string(300, 'q'), "+ 17 Jun 09:01:00  Sysop Klaus",
          "+ 17 Jun 09:02:00  Hang up the line", "  17 Jun 09:03:00  after",
          "+ 18 Jun 01:00:00  Serial: CONNECT 1200", "+ 18 Jun 01:00:30  Hang up the line"}},
        {false,
         {"----------  Tue 17 Jun 97", "+ 10:00:20  Hans on-line at 2400",
          ": 10:00:30  " + std::string(280, 'r'), "+ 10:05:00  User off-line",
          "+ 10:06:00  Ulrike on-line at 2400", "----------  Wed 18 Jun 97",
          "+ 10:07:00  Peter on-line at 2400", "+ 17 Jun 11:00:00 RA02 Monika on-line at 2400",
          "+ 17 Jun 11:30:00 RA02 User off-line", "+ 17 Jun 12:00:00 RA02 Frank on-line"}},
    };
    TempDir dir;
    for (const Fixture& f : fixtures) {
        const std::string content = logtest::joinCrLf(f.lines) + "+ 10:00:00  tail";
        logs::NodeLogNames names;
        names[0] = dir.write("FIXTURE.LOG", content);
        const logs::NodeLogNames none;
        const logs::NodeLogNames& mcm = f.mcm ? names : none;
        const logs::NodeLogNames& ra = f.mcm ? none : names;
        const std::vector<logs::TLogEntry> expected = lineByLine(mcm, ra, 1);
        ASSERT_GE(expected.size(), 2u);
        for (int64_t at = 1; at < static_cast<int64_t>(content.size()); ++at) {
            const auto cutter = [at](int64_t) { return Cuts{at, at + 40, at + 90}; };
            ASSERT_EQ(analyse(mcm, ra, 1, 2, cutter), expected) << "cut at " << at;
        }
    }
}

// binkd's logs: sessions interleave, so a piece starts in the middle of several; lines
// longer than the reader takes, lines ended by CR LF and garbage between them.
std::string roughenLf(const std::string& log, std::mt19937& random) {
    std::string out;
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find('\n', from);
        end = end == std::string::npos ? log.size() : end + 1;
        out.append(log, from, end - from);
        // Behind the line's marker, date and time ("+ 02 Jan 15:41:04 "), in its month.
        const std::string head = log.substr(from, std::min<size_t>(18, end - from));
        if (random() % 60 == 0 && head.size() == 18) {
            const std::string odd[] = {
                head + "[77] sending /" + std::string(400, 'p') + " as a.pkt (10)",
                std::string("\0\x01 garbage"),
                head + "[1] incoming from 192.0.2.1 (40000)\r",
                "",
            };
            out += odd[random() % std::size(odd)] + "\n";
        }
        from = end;
    }
    return out;
}

TEST(ParallelAnalysis, BinkdLogsCutAnywhereGiveTheEntriesOfReadingLineByLine) {
    TempDir dir;
    std::mt19937 random(9);
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        // From late December, so the log runs into the next year.
        const std::string path = dir / ("binkd." + std::to_string(seed));
        const loggen::BinkdLog log = loggen::GenerateBinkd(path, 256 * 1024, seed, 12, 30, 900);
        ASSERT_TRUE(log.ok);
        const std::string content = roughenLf(TempDir::read(path), random);
        dir.write("binkd." + std::to_string(seed), content);
        const logs::FormatLogNames logNames = logs::onlyFormat(logs::binkdLogFormat(), {{path, 2}});
        const std::vector<logs::TLogEntry> expected =
            analyse(logNames, 2, 1, [](int64_t) { return Cuts{}; });
        EXPECT_EQ(expected.size(), static_cast<size_t>(log.sessions));
        ASSERT_GT(expected.size(), 200u);
        std::set<std::string> years;
        for (const logs::TLogEntry& e : expected)
            years.insert(e.Date.str().substr(7));
        EXPECT_EQ(years.size(), 2u);  // the turn of the year lies in the log
        for (const auto& [threads, startable] : {std::pair{2u, 99}, {4u, 99}, {4u, 0}}) {
            SCOPED_TRACE(threads);
            const auto cutter = [&](int64_t) {
                Cuts cuts;
                for (int i = 0; i < 40; ++i)
                    cuts.push_back(static_cast<int64_t>(random() % content.size()));
                std::sort(cuts.begin(), cuts.end());
                return cuts;
            };
            EXPECT_EQ(analyse(logNames, 2, threads, cutter, startable), expected);
        }
    }
}

// The cases of binkd's sieve: plain lines of a tag on both sides of a change of month and
// of the turn of the year (with a line of the old year written late), a process that ended
// and a new one under its number whose first line holds no event; four sessions.
const char* const kBinkdCases =
    "+ 31 Dec 23:59:50 [5] incoming session with 192.0.2.1\n"
    "- 31 Dec 23:59:51 [5] SYS one\n"
    "- 31 Dec 23:59:58 [6] incoming from 192.0.2.2\n"
    "+ 01 Jan 00:00:00 [7] call to 2:240/7@fidonet\n"
    "- 31 Dec 23:59:59 [5] LOC late\n"
    "- 01 Jan 00:00:01 [5] VER x\n"
    "- 01 Jan 00:00:01 [7] trying 192.0.2.7\n"
    "  01 Jan 00:00:02 [1] rc(7)=0\n"
    "  01 Jan 00:00:03 [7] BEGIN, binkd/1.1a-115/Linux -p binkd.conf\n"
    "  01 Jan 00:00:03 [7] the queue is empty, quitting...\n"
    "- 01 Jan 00:00:04 [5] TIME y\n"
    "- 01 Feb 00:00:05 [8] incoming from 192.0.2.2\n"
    "- 01 Feb 00:00:06 [5] NDL z\n"
    "+ 01 Feb 00:00:07 [5] done (from 2:240/5@fidonet, OK, S/R: 0/0 (0/0 bytes))\n"
    "+ 01 Feb 00:00:08 [9] incoming session with 192.0.2.9\n"
    "- 01 Feb 00:00:09 [9] OPT a\n"
    "- 01 Feb 00:00:09 [9] OPT b\n"
    // A step back between two plain lines of a tag, then forth.
    "- 15 Mar 00:00:10 [10] incoming from 192.0.2.2\n"
    "- 15 Feb 00:00:11 [9] SYS p\n"
    "- 15 Mar 00:00:12 [10] incoming from 192.0.2.2\n"
    "- 15 Mar 00:00:13 [9] LOC q\n"
    "+ 16 Mar 00:00:14 [11] call to 2:240/11@fidonet\n";

TEST(ParallelAnalysis, BinkdSieveCasesCutAtEveryOffsetGiveTheEntriesOfReadingLineByLine) {
    TempDir dir;
    const std::string path = dir.write("binkd", kBinkdCases);
    const logs::FormatLogNames logNames = logs::onlyFormat(logs::binkdLogFormat(), {{path, 0}});
    const std::vector<logs::TLogEntry> expected =
        analyse(logNames, 1, 1, [](int64_t) { return Cuts{}; });
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(expected[0].Date.str().substr(0, 7) + expected[1].Date.str().substr(0, 7),
              "31 Dec 01 Jan ");
    EXPECT_NE(expected[0].Date.str().substr(7), expected[1].Date.str().substr(7));
    // The late line of the old year turned no year.
    EXPECT_EQ(expected[1].Date.str().substr(7), expected[2].Date.str().substr(7));
    const int64_t size = static_cast<int64_t>(std::string_view(kBinkdCases).size());
    for (int64_t at = 1; at < size; ++at) {
        for (const int64_t second : {at + 1, at + 60, at + 200}) {
            const auto cutter = [at, second](int64_t) { return Cuts{at, second}; };
            ASSERT_EQ(analyse(logNames, 1, 2, cutter), expected)
                << "cut at " << at << ", " << second;
        }
    }
}

TEST(ParallelAnalysis, BinkdFixtureCutAtEveryOffsetGivesTheEntriesOfReadingLineByLine) {
    TempDir dir;
    const std::string content =
        TempDir::read(std::string(LOGLENS_LOG_FIXTURES) + "/binkd-caller.log");
    const std::string path = dir.write("binkd", content);
    const logs::FormatLogNames logNames = logs::onlyFormat(logs::binkdLogFormat(), {{path, 0}});
    const std::vector<logs::TLogEntry> expected =
        analyse(logNames, 1, 1, [](int64_t) { return Cuts{}; });
    ASSERT_EQ(expected.size(), 7u);
    for (int64_t at = 1; at < static_cast<int64_t>(content.size()); at += 7) {
        const auto cutter = [at](int64_t) { return Cuts{at, at + 300, at + 900}; };
        ASSERT_EQ(analyse(logNames, 1, 2, cutter), expected) << "cut at " << at;
    }
}

}  // namespace

// A log is cut only where it holds more than half of all the bytes: read whole, a log
// goes faster than in pieces.
TEST(StandardPieces, CutOnlyALogThatHoldsMostOfTheBytes) {
    struct Case {
        int64_t size, total;
        unsigned threads;
        bool cut;
    };
    constexpr int64_t kMB = 1024 * 1024;
    const Case cases[] = {
        {100 * kMB, 100 * kMB, 2, true},   {100 * kMB, 101 * kMB, 15, true},
        {100 * kMB, 200 * kMB, 15, false}, {100 * kMB, 1000 * kMB, 15, false},
        {100 * kMB, 100 * kMB, 1, false},  {1 * kMB, 1 * kMB, 15, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!logs::standardPieces(c.size, c.total, c.threads).empty(), c.cut)
            << c.size << " of " << c.total << " on " << c.threads;
}
