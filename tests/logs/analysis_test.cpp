#include "logs/analysis.h"

#include <gtest/gtest.h>

#include <random>

#include "../platform/temp_dir.h"
#include "log_fixture.h"
#include "logs/linereader.h"
#include "uisupport/files.h"

namespace {

class Recorder : public logs::AnalysisObserver {
  public:
    void emptyLog(const std::string& fileName) override { events.push_back("empty " + fileName); }
    void beginLog(const std::string& title, int64_t size) override {
        events.push_back(title + " " + std::to_string(size));
    }
    void progress(int64_t offset) override { last = offset; }
    void endLog() override { events.push_back("end " + std::to_string(last)); }

    std::vector<std::string> events;
    int64_t last = 0;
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

std::vector<std::pair<std::string, int64_t>> byLogLineReader(const std::string& path,
                                                             size_t block) {
    std::vector<std::pair<std::string, int64_t>> lines;
    uisupport::UntypedFile file;
    EXPECT_TRUE(uisupport::FileOpenRead(file, path));
    logs::LogLineReader reader(file, block);
    std::string_view line;
    int64_t bytes = 0;
    while (reader.next(line, bytes))
        lines.emplace_back(std::string(line), bytes);
    return lines;
}

TEST(LogLineReader, CutsTheLinesFileReadLineCuts) {
    TempDir dir;
    std::mt19937 random(3);
    std::vector<std::string> contents = {
        "",
        "x",
        "\r",
        "\r\n",
        "abc\r\ndef",
        std::string(254, 'a') + "\r\n" + "b\r\n",
        std::string(253, 'a') + "\r\n" + "b",
        std::string(255, 'a') + "\r\n",
        std::string(600, 'z'),
        "a\rb\r\r\nc\n\r\n",
    };
    for (int i = 0; i < 30; ++i) {
        std::string s;
        const size_t n = random() % 3000;
        for (size_t k = 0; k < n; ++k)
            s += "ab\r\n "[random() % (i % 2 == 0 ? 5 : 3 + random() % 3)];
        contents.push_back(s);
    }
    int index = 0;
    for (const std::string& content : contents) {
        const std::string path = dir.write("f" + std::to_string(index++), content);
        const auto expected = byFileReadLine(path);
        EXPECT_EQ(byLogLineReader(path, 1024), expected) << index;
        EXPECT_EQ(byLogLineReader(path, 64 * 1024), expected) << index;
    }
}

TEST(AnalyzeLogs, MissingAndEmptyLogsAreReportedAndNodesWithoutNameSkipped) {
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
    ra[0] = dir.write("RA1.LOG", ra1);
    mcm[4] =
        dir.write("MCM5.LOG", "+ 10:00:20  Serial: CONNECT 1\r\n+ 10:01:00  Hang up the line\r\n");
    Recorder rec;
    logs::TLogEntryCollection entries;
    logs::AnalyzeLogs(mcm, ra, 4, "24", entries, &rec);  // node 5 is beyond MaxNodes
    const std::string m = std::to_string(mcm1.size()), r = std::to_string(ra1.size());
    const std::vector<std::string> expected = {
        "Analyzing MCM Logfile 1 " + m, "end " + m, "empty " + *mcm[1], "empty " + *mcm[2],
        "Analyzing RA Logfile 1 " + r,  "end " + r,
    };
    EXPECT_EQ(rec.events, expected);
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
    logs::AnalyzeMcmLog(mcm, 1, "24", entries, nullptr);
    logs::AnalyzeRaLog(ra, 1, "24", entries, nullptr);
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
    logs::AnalyzeLogs(mcm, ra, 1, "24", entries, nullptr);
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

}  // namespace
