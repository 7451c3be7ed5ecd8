// What --check-config finds in LOGLENS.CFG, each by its line.

#include "config/configcheck.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

// A site whose LOGLENS.CFG names its paths relative to the site, so that no line
// grows with the temporary directory's name; the test runs inside it.
class CheckConfig : public ::testing::Test {
  protected:
    // before_ takes the old working directory in the initialiser list, before the body changes it.
    // After the change, the relative names created here and the relative paths in the
    // configuration resolve inside site_.
    CheckConfig() : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(site_.path());
        for (const char* dir : {"dos/SEM", "dos/RA/LINE1", "out", "nodelist", "cfg"})
            std::filesystem::create_directories(dir);
        // The logs of node 1 only.
        for (const char* file :
             {"dos/LOG/RA1.LOG", "log/MCM051.LOG", "cost.txt", "log/binkd", "log/binkd.1"})
            write(file);
    }
    // The body runs before the members are destroyed, so before_ is still valid, and the process
    // has left the site by the time site_ goes.
    ~CheckConfig() override { std::filesystem::current_path(before_); }

    // Empty content is enough, as the findings expected here turn on whether a file exists, not on
    // what it holds.
    void write(const std::string& file) { site_.write(file, ""); }

    // The findings as --check-config prints them.
    std::vector<std::string> check(const std::string& text) {
        // Written through site_ but read back below as "cfg/", which is the same directory only
        // while the test runs inside the site.
        site_.write("cfg/LOGLENS.CFG", text);
        // A fixed day keeps the date macros predictable: log/MCM*DD$N.LOG becomes log/MCM051.LOG
        // for node 1, which the constructor creates, and log/MCM052.LOG for node 2, which it does
        // not.
        platform::LocalDateTime fifthOfMarch;
        fifthOfMarch.year = 1997;
        fifthOfMarch.month = 3;
        fifthOfMarch.day = 5;
        config::ConfigReading reading;
        // This call fills reading, so it has to come before checkConfig. value() throws if no
        // configuration was found, which ends the test rather than checking defaults.
        const config::Settings settings =
            config::readConfigFile("cfg/", fifthOfMarch, "/bin/sh", &reading).value();
        std::vector<std::string> lines;
        for (const config::ConfigFinding& finding : config::checkConfig(reading, settings))
            lines.push_back(config::findingLine(finding));
        return lines;
    }

  private:
    TempDir site_;
    std::filesystem::path before_;
};

// All rows form one file, so they affect each other. MAXNODES 2 overrides the "lots" before it and
// decides that node 2 is looked for and that a BINKDLOG line number of 3 is too high; DOSDRIVE C:
// gives the "here dos/..." paths. Moving or adding a row can change what is expected of another.
TEST_F(CheckConfig, FindsEveryMistakeOnItsLine) {
    struct Row {
        // One physical line without its end. Pieces of an overlong line still report this line's
        // number.
        std::string line;                // of LOGLENS.CFG, numbered from 1
        // In the order they are reported; empty means the line must pass without a finding.
        std::vector<std::string> found;  // on that line
    };
    // 13 characters and 150 times 2 make 313, well past 255, yet its row expects no finding
    // because a V7NL line is read whole.
    const std::string longLine = "V7NL NODELIST" + [] {
        std::string zones;
        for (int i = 0; i < 150; ++i)
            zones += " 2";
        return zones;
    }();
    // Shared by the two rows that are cut. Each is padded to exactly 255 characters (10 + 245 and
    // 1 + 254), so the text after the padding starts at character 256 and is read as its own line.
    const std::string kLong =
        "longer than 255 characters: from character 256 on it is read as a line of its own";
    const Row rows[] = {
        {"; LOGLENS.CFG with every mistake, each on a line of its own", {}},
        {"DOSDRIVE C: dos", {}},
        {"MCMLGO log/MCM$N.LOG", {"\"MCMLGO\" is no key: the line is ignored"}},
        {"MAXNODES lots", {"MAXNODES \"lots\" is no number: it counts as 0"}},
        {"MAXNODES 2", {}},
        // The key is the start of the line, and one character after it is dropped.
        {"MCMLOGG log/MCM*DD$N.LOG",
         {"\"MCMLOGG\" is read as the key MCMLOG with the value \"log/MCM*DD$N.LOG\"",
          "MCMLOG of node 2 log/MCM052.LOG: no such file"}},
        // Without "$N" every node reads the same log.
        {"RALOG C:\\LOG\\RA.LOG", {"RALOG C:\\LOG\\RA.LOG (here dos/LOG/RA.LOG): no such file"}},
        {"OUTBOUND out ; the outbound",
         {"OUTBOUND holds a comment: \"out ; the outbound\" (only a \";\" in column 1 starts "
          "one)"}},
        {"SEMADIR sema", {"SEMADIR sema: no such directory"}},
        {"IDLEDELAY 2 ; seconds", {"IDLEDELAY \"2 ; seconds\" is no number: it counts as 0"}},
        // The next line overrides it: its path is not looked for.
        {"V7NLDIRECTORY nodelist",
         {"\"V7NLDIRECTORY\" is read as the key V7NLDIR with the value \"CTORY nodelist\""}},
        {"V7NLDIR nodelist", {}},
        {"COSTTABLE cost.txt", {}},
        {"AUTOFAKE no",
         {"AUTOFAKE \"no\" logs the fake node on: the key alone does, whatever follows"}},
        {"DOSDRIVE D dos",
         {"DOSDRIVE \"D dos\" names no drive: the line is ignored (DOSDRIVE C: /srv/fido/c)"}},
        {"DOSDRIVE E: nowhere", {"DOSDRIVE E: nowhere: no such directory"}},
        // A path or a command is read whole, however long; any other line in pieces.
        {longLine, {}},
        {"MAINZONE 2" + std::string(245, ' ') + "FAKENODE 4", {kLong}},
        // The rest of a long comment is a line of its own, here the COSTTABLE in effect.
        {";" + std::string(254, '-') + "COSTTABLE C:\\COST.TXT",
         {kLong, "COSTTABLE C:\\COST.TXT (here dos/COST.TXT): no such file"}},
        {"  ; an indented comment outside the list is ignored as one", {}},
        {"BINKDLOG log/binkd* 1", {}},
        {"BINKDLOG C:\\LOG\\BINKD*",
         {"BINKDLOG C:\\LOG\\BINKD* (here dos/LOG/BINKD*): no such file"}},
        {"BINKDLOG log/binkd 12",
         {"BINKDLOG log/binkd: the line number is not 0 to 10, its sessions show line 0"}},
        {"BINKDLOG log/binkd 3",
         {"BINKDLOG log/binkd: line 3 lies above MAXNODES 2, its sessions are not read"}},
        {"BINKDLOG log/binkd ; the IP mailer",
         {"BINKDLOG holds a comment: \"log/binkd ; the IP mailer\" (only a \";\" in column 1 "
          "starts one)"}},
        {"[RALINEDIRS]", {}},
        {"C:\\RA\\LINE1", {}},
        {"C:\\RA\\LINE2",
         {"RA line directory of node 2 C:\\RA\\LINE2 (here dos/RA/LINE2/): no such directory"}},
        {"  ; the sysop's line",
         {"RA line directory of node 3 holds a comment: \"; the sysop's line\" (only a \";\" in "
          "column 1 starts one)"}},
        {"[END]", {}},
    };
    std::string text;
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(rows); ++i) {
        text += rows[i].line + "\r\n";
        for (const std::string& found : rows[i].found)
            expected.push_back("line " + std::to_string(i + 1) + ": " + found);
    }
    // Comparing the whole list also catches a surplus finding on a row that expects none, and
    // findings out of line order.
    EXPECT_EQ(check(text), expected);
}

// With MAXNODES 2 both nodes are checked, and the fixture has logs for node 1 only, so node 2's
// are added first.
TEST_F(CheckConfig, ACleanConfigurationHasNoFinding) {
    write("log/MCM052.LOG");
    write("dos/LOG/RA2.LOG");
    // Values that look odd but are valid: $1E is hexadecimal 30, and the zone may be negative. The
    // line holding one blank inside [RALINEDIRS] gives node 2 no directory, so the absent
    // dos/RA/LINE2 is not reported.
    EXPECT_EQ(check("; every key, as the monitor reads it\n"
                    "DOSDRIVE C: dos\n"
                    "SEMADIR C:\\SEM\n"
                    "OUTBOUND out/\n"
                    "MCMLOG log/MCM*DD$N.LOG\n"
                    "RALOG C:\\LOG\\RA$N.LOG\n"
                    "IDLEDELAY $1E\n"
                    "FAKENODE 5\n"
                    "AUTOFAKE\n"
                    "MAINZONE -2\n"
                    "MULTICHATLOCAL *C -c 'chat; sleep 1'\n"
                    "PKTVIEWER pktview\n"
                    "MAXNODES 2\n"
                    "V7NLDIR nodelist\n"
                    "V7NL NODELIST 2\n"
                    "COSTTABLE cost.txt\n"
                    "[RALINEDIRS]\n"
                    "C:\\RA\\LINE1\n"
                    " \n"
                    "[END]\n"),
              std::vector<std::string>{});
}

// Needs no site: the failed reading is built by hand, with an error number and no lines.
TEST(CheckConfigReading, AFileThatFailedWhileReadIsOneFinding) {
    config::ConfigReading reading;
    reading.error = EIO;
    const std::vector<config::ConfigFinding> expected = {
        {0,
         "LOGLENS.CFG cannot be read to its end (Input/output error): every setting has its "
         "default"}};
    EXPECT_EQ(config::checkConfig(reading, config::Settings{}), expected);
}

}  // namespace
