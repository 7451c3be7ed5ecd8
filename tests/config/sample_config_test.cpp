// The sample LOGLENS.CFG shipped with the manual page says what the reader makes of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "config/configcheck.h"
#include "config/configreader.h"
#include "config/lognames.h"
#include "nodelist/nodelistdefs.h"

namespace {

// Reads the file untranslated, so that the later check for carriage returns sees the bytes as they
// are on disk. A file that cannot be opened gives an empty string, which the callers catch before
// they parse.
std::string sampleBytes() {
    std::ifstream in(LOGLENS_SAMPLE_CONFIG, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The date is fixed because the McMail log path holds year and month: this one must give 2025-06.
platform::LocalDateTime startDate() {
    platform::LocalDateTime d;
    d.year = 2025;
    d.month = 6;
    d.day = 17;
    return d;
}

TEST(SampleConfigTest, GivesTheSettingsOfTheSampleSite) {
    const std::string bytes = sampleBytes();
    ASSERT_FALSE(bytes.empty()) << LOGLENS_SAMPLE_CONFIG;
    // The shell is handed in as an argument, and it comes back in front of the script in
    // multiChatLocal.
    const config::Settings s =
        config::parseConfig(config::configLines(bytes), startDate(), "/bin/bash");

    EXPECT_EQ(s.semaDir, "/srv/fido/mcmail/sema/");
    EXPECT_EQ(s.outbound, "/srv/fido/out");
    EXPECT_EQ(s.mainZone, 2);
    EXPECT_EQ(s.maxNodes, 4);
    EXPECT_EQ(s.idleDelay, 2);
    EXPECT_EQ(s.fakeNode, 5);
    EXPECT_TRUE(s.autoFake);
    EXPECT_EQ(s.multiChatLocal, "/bin/bash /srv/fido/bin/multichat.sh");
    EXPECT_EQ(s.pktViewer, "/srv/fido/bin/pktview");
    EXPECT_EQ(s.v7nlDir, "/srv/fido/nodelist/");
    EXPECT_EQ(s.costTable, "/srv/fido/etc/COSTTABLE.TXT");
    EXPECT_EQ(s.binkdLogs, (std::vector<config::LogPattern>{{"/var/log/binkd/binkd*", 0}}));

    // The logs of a line as the program opens them: the date in the McMail log's
    // path, the RA log on the DOS drive.
    const config::LogNames logs = config::buildLogNames(s.mcmLog, s.raLog);
    EXPECT_EQ(s.localPath(logs.mcMail[2].value_or("")), "/var/log/fido/mcmail/2025-06/MCM3.LOG");
    EXPECT_EQ(s.localPath(logs.ra[2].value_or("")), "/srv/fido/c/RA/LINE3/RA.LOG");

    for (int line = 1; line <= 4; ++line)
        EXPECT_EQ(s.localPath(s.raLineDir(line).value_or("")),
                  "/srv/fido/c/RA/LINE" + std::to_string(line) + "/")
            << line;
    // The sample has directories for four lines, so the first line after them has none.
    EXPECT_FALSE(s.raLineDir(5).has_value());

    const nodelist::NodelistDefs nodelists(s.v7nl);
    EXPECT_TRUE(nodelists.configured());
    EXPECT_EQ(nodelists.V7NodelistBase(2), "NODELIST");
    EXPECT_EQ(nodelists.V7NodelistBase(39), "AMIGANET");
    // A zone without a definition gives an empty name rather than an error.
    EXPECT_EQ(nodelists.V7NodelistBase(5), "");
}

// Every line is a comment, a key the reader knows or a directory of the line list, so
// nothing in the sample is silently ignored; and every key is shown.
TEST(SampleConfigTest, HoldsEveryKeyAndNothingElse) {
    // A key used in the sample must stand here, and a key listed here must occur in the sample;
    // the checks below hold both directions.
    static constexpr std::array<std::string_view, 17> kKeys = {
        "SEMADIR",  "OUTBOUND",  "MCMLOG",         "RALOG",      "IDLEDELAY", "FAKENODE",
        "AUTOFAKE", "MAINZONE",  "MULTICHATLOCAL", "PKTVIEWER",  "MAXNODES",  "V7NLDIR",
        "V7NL",     "COSTTABLE", "DOSDRIVE",       "FOLLOWLOGS", "BINKDLOG"};
    const std::string bytes = sampleBytes();
    ASSERT_FALSE(bytes.empty()) << LOGLENS_SAMPLE_CONFIG;
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << "lines end with LF";
    EXPECT_EQ(bytes.back(), '\n');

    std::set<std::string> seen;
    // Between [RALINEDIRS] and [END] a line is a directory and not a key, so it is counted and
    // kept away from the key check.
    bool inLineDirs = false;
    int lineDirs = 0;
    for (const std::string& line : config::configLines(bytes)) {
        if (line.empty() || line.front() == ';') continue;
        if (inLineDirs) {
            if (line == "[END]")
                inLineDirs = false;
            else
                ++lineDirs;
            continue;
        }
        if (line == "[RALINEDIRS]") {
            inLineDirs = true;
            seen.insert(line);
            continue;
        }
        // The key ends at the first space or equals sign. With neither, find_first_of gives npos
        // and substr takes the whole line. Comparing the whole word keeps V7NL apart from V7NLDIR.
        const std::string key = line.substr(0, line.find_first_of(" ="));
        EXPECT_TRUE(std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end())
            << "not a key: " << line;
        seen.insert(key);
    }
    EXPECT_FALSE(inLineDirs) << "[RALINEDIRS] without [END]";
    EXPECT_EQ(lineDirs, 4);
    for (const std::string_view key : kKeys)
        EXPECT_TRUE(seen.contains(std::string(key))) << "missing: " << key;
    EXPECT_TRUE(seen.contains("[RALINEDIRS]"));
}

// --check-config on the sample: no mistake but the paths, which are another site's.
TEST(SampleConfigTest, ChecksWithoutAMistakeButItsPaths) {
    const std::string sample = LOGLENS_SAMPLE_CONFIG;
    config::ConfigReading reading;
    // readConfigFile gets the directory, not the file: the text up to and including the last
    // slash. Without a slash rfind gives npos, npos + 1 is 0 and the directory is empty.
    const std::optional<config::Settings> s = config::readConfigFile(
        sample.substr(0, sample.rfind('/') + 1), startDate(), "/bin/bash", &reading);
    ASSERT_TRUE(s.has_value()) << sample;
    ASSERT_FALSE(reading.lines.empty());
    for (const config::ConfigFinding& finding : config::checkConfig(reading, *s))
        EXPECT_TRUE(finding.text.ends_with(": no such directory") ||
                    finding.text.ends_with(": no such file"))
            << config::findingLine(finding);
}

}  // namespace
