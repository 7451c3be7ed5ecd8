#include "config/configreader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;
using config::Settings;

platform::LocalDateTime date(int year, int month, int day) {
    platform::LocalDateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    return d;
}

const platform::LocalDateTime kFifthOfMarch = date(1997, 3, 5);
const std::string kShell = "/bin/bash";

Settings parse(const Lines& lines) {
    return config::parseConfig(lines, kFifthOfMarch, kShell);
}

std::string dirOf(const Settings& s, int node) {
    return s.raLineDir(node).value_or("<none>");
}

// One setting of the parsed lines, as text.
struct Case {
    Lines lines;
    std::function<std::string(const Settings&)> field;
    std::string expected;
};

const auto mcmLog = [](const Settings& s) { return s.mcmLog; };
const auto raLog = [](const Settings& s) { return s.raLog; };
const auto semaDir = [](const Settings& s) { return s.semaDir; };
const auto outbound = [](const Settings& s) { return s.outbound; };
const auto v7nlDir = [](const Settings& s) { return s.v7nlDir; };
const auto idleDelay = [](const Settings& s) { return std::to_string(s.idleDelay); };
const auto maxNodes = [](const Settings& s) { return std::to_string(s.maxNodes); };
const auto mainZone = [](const Settings& s) { return std::to_string(s.mainZone); };
const auto fakeNode = [](const Settings& s) { return std::to_string(s.fakeNode); };
const auto autoFake = [](const Settings& s) { return std::string(s.autoFake ? "on" : "off"); };
const auto pktViewer = [](const Settings& s) { return s.pktViewer; };
const auto multiChat = [](const Settings& s) { return s.multiChatLocal; };
const auto costTable = [](const Settings& s) { return s.costTable; };
const auto nodelists = [](const Settings& s) {
    std::string text = s.nodelistConfigured ? "configured" : "none";
    for (const auto& def : s.v7nl)
        text += "|" + def;
    return text;
};

TEST(ParseConfig, ReadsEachLineByTheRules) {
    const Case cases[] = {
        // One separator character after the key is always dropped.
        {{"MCMLOG=C:\\LOG\\MCM$N.LOG"}, mcmLog, "C:\\LOG\\MCM$N.LOG"},
        {{"MCMLOG C:\\LOG\\MCM$N.LOG"}, mcmLog, "C:\\LOG\\MCM$N.LOG"},
        {{"MCMLOGC:\\LOG\\X.LOG"}, mcmLog, ":\\LOG\\X.LOG"},
        {{"MCMLOG==x"}, mcmLog, "=x"},
        {{"MCMLOG"}, mcmLog, ""},
        {{"MCMLOG    /var/log/mcm.log   "}, mcmLog, "/var/log/mcm.log"},
        // Key without regard to case, the user's text keeps its case.
        {{"mcmlog /Fido/Log/Mcm$n.log"}, mcmLog, "/Fido/Log/Mcm$n.log"},
        // Tabs are blanks, then the line is trimmed.
        {{"\tMCMLOG\t/log/a.log\t"}, mcmLog, "/log/a.log"},
        {{"MCMLOG\t=\t/log/a.log"}, mcmLog, "= /log/a.log"},
        // Only column 1 makes a comment; a line without a key is ignored.
        {{"MCMLOG /a", ";MCMLOG /b"}, mcmLog, "/a"},
        {{"MCMLOG /a", " ;MCMLOG /b"}, mcmLog, "/a"},
        {{"MCMLOG /a", "XMCMLOG /b", "MCM LOG /c", ""}, mcmLog, "/a"},
        // The last line wins.
        {{"MCMLOG /a", "mcmlog /b"}, mcmLog, "/b"},
        // The key is a prefix: whatever follows it is value.
        {{"MCMLOGGING /x"}, mcmLog, "ING /x"},
        // Date macros on 5 March 1997, any case, every occurrence.
        {{"mcmlog c:\\log\\mcm*dd.log"}, mcmLog, "c:\\log\\mcm05.log"},
        {{"MCMLOG /log/*YY*MM*DD.*ww"}, mcmLog, "/log/19970305.10"},
        {{"MCMLOG /log/*dd-*DD-*Dd$N"}, mcmLog, "/log/05-05-05$N"},
        {{"MCMLOG /log/*D*M*Y*W*"}, mcmLog, "/log/*D*M*Y*W*"},
        // RALOG is taken as written.
        {{"RALOG /ra/*DD/ra$N.log"}, raLog, "/ra/*DD/ra$N.log"},
        // Directories end in a separator; a DOS one keeps its backslash.
        {{"SEMADIR /fido/sem"}, semaDir, "/fido/sem/"},
        {{"SEMADIR /fido/sem/"}, semaDir, "/fido/sem/"},
        {{"SEMADIR C:\\MCM\\SEM\\"}, semaDir, "C:\\MCM\\SEM\\"},
        // An empty directory is the current one, never the root.
        {{"SEMADIR"}, semaDir, ""},
        {{"SEMADIR   "}, semaDir, ""},
        {{"V7NLDIR"}, v7nlDir, ""},
        {{"V7NLDIR C:\\NODELIST"}, v7nlDir, "C:\\NODELIST/"},
        // One trailing separator leaves the outbound, whatever precedes it.
        {{"OUTBOUND C:\\OUT\\"}, outbound, "C:\\OUT"},
        {{"OUTBOUND C:\\"}, outbound, "C:"},
        {{"OUTBOUND /fido/out//"}, outbound, "/fido/out/"},
        {{"OUTBOUND /fido/out"}, outbound, "/fido/out"},
        // Numbers: 16-bit settings keep the low 16 bits, junk is 0.
        {{"IDLEDELAY -1"}, idleDelay, "65535"},
        {{"IDLEDELAY=30"}, idleDelay, "30"},
        {{"IDLEDELAY $1E"}, idleDelay, "30"},
        {{"IDLEDELAY 70000"}, idleDelay, "4464"},
        {{"IDLEDELAY 30s"}, idleDelay, "0"},
        {{"FAKENODE 4"}, fakeNode, "4"},
        {{"MAINZONE -2"}, mainZone, "-2"},
        {{"MAINZONE 100000"}, mainZone, "100000"},
        // Ten node slots: more is clamped, 0 stays.
        {{}, maxNodes, "10"},
        {{"MAXNODES 3"}, maxNodes, "3"},
        {{"MAXNODES 0"}, maxNodes, "0"},
        {{"MAXNODES 11"}, maxNodes, "10"},
        {{"MAXNODES -1"}, maxNodes, "10"},
        // AUTOFAKE with anything or nothing.
        {{}, autoFake, "off"},
        {{"AUTOFAKE"}, autoFake, "on"},
        {{"AUTOFAKE off"}, autoFake, "on"},
        {{"autofake=0"}, autoFake, "on"},
        // *C: the command processor, in any case; the rest keeps its case.
        {{"PKTVIEWER *C -c 'pktview $F'"}, pktViewer, "/bin/bash -c 'pktview $F'"},
        {{"MULTICHATLOCAL *c -c Chat *C"}, multiChat, "/bin/bash -c Chat /bin/bash"},
        {{"MULTICHATLOCAL mchat"}, multiChat, "mchat"},
        // V7NLDIR is tried before V7NL; each V7NL line adds a definition.
        {{}, nodelists, "none"},
        {{"V7NLDIR /nl"}, nodelists, "none"},
        {{"V7NL 2:280 /nl/NODEX", "v7nl=2:281 /nl/NODEY"},
         nodelists,
         "configured|DummyNet 2:280 /nl/NODEX|DummyNet 2:281 /nl/NODEY"},
        {{"COSTTABLE /fido/Cost.Tab"}, costTable, "/fido/Cost.Tab"},
    };
    for (const auto& c : cases) {
        const std::string shown = c.lines.empty() ? "<no lines>" : c.lines.front();
        EXPECT_EQ(c.field(parse(c.lines)), c.expected) << shown;
    }
}

TEST(ParseConfig, CommandMacroIsLeftAloneWhenTheProcessorHoldsIt) {
    struct Case {
        std::string processor, expected;
    };
    const Case cases[] = {
        {"/bin/sh", "/bin/sh -c view"},
        {"/opt/*C/sh", "*C -c view"},
        {"/opt/*c/sh", "*C -c view"},
        {"", " -c view"},
    };
    for (const auto& c : cases) {
        const Settings s =
            config::parseConfig({"PKTVIEWER *C -c view"}, kFifthOfMarch, c.processor);
        EXPECT_EQ(s.pktViewer, c.expected) << c.processor;
    }
}

TEST(ExpandDateMacros, WeekAndYearOnFixedDates) {
    struct Case {
        platform::LocalDateTime date;
        std::string expected;  // of "*DD.*MM.*YY W*WW"
    };
    const Case cases[] = {
        {date(1997, 1, 1), "01.01.1997 W01"},   {date(1997, 1, 6), "06.01.1997 W01"},
        {date(1997, 1, 7), "07.01.1997 W02"},   {date(1997, 3, 3), "03.03.1997 W09"},
        {date(1996, 3, 3), "03.03.1996 W10"},  // leap year: one day further on
        {date(2024, 12, 31), "31.12.2024 W53"}, {date(2100, 3, 1), "01.03.2100 W09"},
        {date(5, 12, 24), "24.12.05 W52"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config::expandDateMacros("*DD.*MM.*YY W*WW", c.date), c.expected)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

TEST(ParseConfig, RaLineDirsCountBlankLinesAndContinueInASecondSection) {
    const Settings s = parse({
        "[RALINEDIRS]", "/ra/line1",
        " \t ",  // node 2, no directory
        "",      // empty: skipped, takes no number
        "; comment in column 1",
        "  ; not a comment",  // node 3
        "C:\\RA\\LINE4\\", "[end] of the first", "MCMLOG /log/mcm$N.log", "[ralinedirs] again",
        "/ra/line5/",
        "SEMADIR /sem",        // no keys inside: node 6
        "DOSDRIVE C: /srv/c",  // node 7
        "/ra/line8", "/ra/line9", "/ra/line10",
        "/ra/line11",  // no slot left
        // no [END]: the rest of the file is directories
    });
    const std::string expected[] = {
        "/ra/line1/", "<none>",        "; not a comment/",    "C:\\RA\\LINE4\\",
        "/ra/line5/", "SEMADIR /sem/", "DOSDRIVE C: /srv/c/", "/ra/line8/",
        "/ra/line9/", "/ra/line10/",
    };
    for (int node = 1; node <= config::kNodeCount; ++node)
        EXPECT_EQ(dirOf(s, node), expected[node - 1]) << node;
    EXPECT_EQ(dirOf(s, 11), "<none>");
    EXPECT_EQ(dirOf(s, 0), "<none>");
    EXPECT_EQ(s.mcmLog, "/log/mcm$N.log");
    EXPECT_EQ(s.semaDir, "");
    EXPECT_TRUE(s.driveMap.empty());
}

TEST(ParseConfig, WithoutSectionEveryNodeHasNoDirectory) {
    const Settings s = parse({"SEMADIR /sem", "[END]", "/ra/line1"});
    for (int node = 1; node <= config::kNodeCount; ++node)
        EXPECT_FALSE(s.raLineDir(node).has_value()) << node;
}

TEST(ParseConfig, DosDriveLinesMapDrivesAnywhereOutsideTheSection) {
    const Settings s = parse({
        "DOSDRIVE C: /srv/fido/c", "MCMLOG c:\\log\\mcm*dd.log", "dosdrive d:/srv/d/",
        "DOSDRIVE=E:   /srv/with blank  ",
        "DOSDRIVE D: /srv/dd",   // the last line for a drive wins
        "DOSDRIVE F:",           // no directory: ignored
        "DOSDRIVE 1: /srv/one",  // no drive letter: ignored
    });
    struct Case {
        std::string path, mapped;
    };
    const Case cases[] = {
        {s.mcmLog, "/srv/fido/c/log/mcm05.log"},
        {"C:\\RA\\SEM\\", "/srv/fido/c/RA/SEM/"},
        {"d:\\X", "/srv/dd/X"},
        {"E:\\OUT", "/srv/with blank/OUT"},
        {"F:\\OUT", "F:\\OUT"},
        {"1:\\OUT", "1:\\OUT"},
        {"/already/here", "/already/here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.localPath(c.path), c.mapped) << c.path;
}

// Every BINKDLOG line is a log (or a pattern) with the line number its sessions show.
TEST(ParseConfig, BinkdLogLinesAddUpInTheirOrder) {
    const Settings s = parse({
        "BINKDLOG /var/log/binkd/binkd*",
        "binkdlog /srv/ip mailer/binkd.log  7 ",  // blanks in the path, the number last
        "BINKDLOG /var/log/b2 11",                // no such line: its sessions show line 0
        "BINKDLOG /var/log/2024",                 // a path of digits alone is a path
        "BINKDLOG",                               // nothing: ignored
    });
    EXPECT_EQ(s.binkdLogs, (std::vector<config::LogPattern>{{"/var/log/binkd/binkd*", 0},
                                                            {"/srv/ip mailer/binkd.log", 7},
                                                            {"/var/log/b2", 0},
                                                            {"/var/log/2024", 0}}));
}

TEST(ConfigLines, EndsLinesAtCrLfOrLfAndCutsLongOnes) {
    // Past the DOS line of 255 a line is whole; only the longest line cuts it.
    const std::string x300(300, 'x'), longest(config::kMaxConfigLine, 'x'), x45(45, 'x');
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\r\n\r\nB\n\n", {"A", "", "B", ""}},
        {"A\rB\r\n", {"A\rB"}},  // a lone CR stays
        {x300 + "\r\nB", {x300, "B"}},
        {longest + x45 + "\r\nB", {longest, x45, "B"}},
        {longest + "\r\n", {longest, ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config::configLines(c.bytes), c.lines) << c.bytes.size();
}

TEST(ReadConfigFile, FindsTheFileInAnyCaseAndReadsLongLinesInPieces) {
    TempDir dir;
    // A comment of 300 characters: only its first 255 are the comment, the
    // rest is a line of its own.
    const std::string longComment = ";" + std::string(254, '-') + "RALOG /ra/ra$N.log";
    dir.write("LogLens.Cfg", "MCMLOG /log/mcm*DD.log\r\n" + longComment + "\r\nMAXNODES 4\n");
    const Settings s = config::readConfigFile(dir.path(), kFifthOfMarch, kShell).value();
    EXPECT_EQ(s.mcmLog, "/log/mcm05.log");
    EXPECT_EQ(s.raLog, "/ra/ra$N.log");
    EXPECT_EQ(s.maxNodes, 4);
}

TEST(ReadConfigFile, PathsAndCommandsLongerThanTheDosLineAreReadWhole) {
    TempDir dir;
    const std::string deep = "/srv/" + std::string(300, 'd');
    std::string zones;
    for (int zone = 1; zone <= 100; ++zone)
        zones += " " + std::to_string(zone);
    const std::string text = "SEMADIR " + deep + "\r\nOUTBOUND " + deep + "/\r\nMCMLOG " + deep +
                             "/mcm*DD.log\r\nRALOG " + deep + "/ra$N.log\r\nV7NLDIR " + deep +
                             "\r\nV7NL NODELIST" + zones + "\r\nCOSTTABLE " + deep +
                             "/cost.txt\r\nDOSDRIVE C: " + deep + "\r\nPKTVIEWER *C -c 'view " +
                             deep + "'\r\nMULTICHATLOCAL chat " + deep + "\r\n[RALINEDIRS]\r\n" +
                             deep + "/line1\r\n/ra/line2\r\n[END]\r\n";
    dir.write("LOGLENS.CFG", text);
    const Settings read = config::readConfigFile(dir.path(), kFifthOfMarch, kShell).value();
    const Settings parsed = parse(config::configLines(text));
    for (const Settings* s : {&read, &parsed}) {
        EXPECT_EQ(s->semaDir, deep + "/");
        EXPECT_EQ(s->outbound, deep);
        EXPECT_EQ(s->mcmLog, deep + "/mcm05.log");
        EXPECT_EQ(s->raLog, deep + "/ra$N.log");
        EXPECT_EQ(s->v7nlDir, deep + "/");
        EXPECT_EQ(s->v7nl, Lines{"DummyNet NODELIST" + zones});
        EXPECT_EQ(s->costTable, deep + "/cost.txt");
        EXPECT_EQ(s->driveMap.apply("C:\\X"), deep + "/X");
        EXPECT_EQ(s->pktViewer, "/bin/bash -c 'view " + deep + "'");
        EXPECT_EQ(s->multiChatLocal, "chat " + deep);
        EXPECT_EQ(dirOf(*s, 1), deep + "/line1/");
        EXPECT_EQ(dirOf(*s, 2), "/ra/line2/");  // the long line took one node
    }
}

TEST(ParseConfig, OtherLinesLongerThanTheDosLineComeInPiecesAsBefore) {
    // A number's line: its 256th character starts a line of its own.
    const std::string idle = "IDLEDELAY 30";
    const Settings s = parse(
        config::configLines(idle + std::string(255 - idle.size(), ' ') + "RALOG /ra/ra$N.log\r\n"));
    EXPECT_EQ(s.idleDelay, 30);
    EXPECT_EQ(s.raLog, "/ra/ra$N.log");
}

TEST(ReadConfigFile, ReadsToTheEndPastAMebibyteOfComments) {
    TempDir dir;
    std::string text = "MAXNODES 2\r\n";
    // Comments of varying length, so that lines and CR LF pairs straddle every
    // boundary of the blocks read.
    for (size_t length = 1; text.size() <= (1u << 20); length = length % 250 + 7)
        text += ";" + std::string(length, '-') + (length % 2 == 0 ? "\r\n" : "\n");
    text += "MAXNODES 4\r\nRALOG /ra/ra$N.log";  // the last line without an end
    dir.write("LOGLENS.CFG", text);
    const Settings s = config::readConfigFile(dir.path(), kFifthOfMarch, kShell).value();
    EXPECT_EQ(s.maxNodes, 4);
    EXPECT_EQ(s.raLog, "/ra/ra$N.log");
}

// A note as text: its line ("+" for a later piece), then what the line was read as.
std::string describe(const config::LineReading& r) {
    std::string text = std::to_string(r.line) + (r.continued ? "+ " : " ");
    switch (r.as) {
        case config::LineReading::As::key:
            return text + std::string(config::configKeyName(r.key)) + " as " + r.written + " = " +
                   r.value;
        case config::LineReading::As::noKey:
            return text + "no key " + r.written;
        case config::LineReading::As::lineDirectory:
            return text + "node " + std::to_string(r.node) + " = " + r.value;
    }
    return text;
}

TEST(ReadConfigFile, NotesHowEachLineOfTheFileWasTakenAndReadsTheSame) {
    TempDir dir;
    const std::string longValue(300, 'd');  // a path: read whole
    dir.write("LOGLENS.CFG",
              "; a comment\r\n"
              "MCMLOGG /log/x\r\n"
              "\r\n"
              "mcmlgo=/log/y\n"
              "   \n"
              "[RALINEDIRS]\n"
              "/ra/one\n"
              "  \t\n"
              "[END]\n"
              "SEMADIR=" +
                  longValue +
                  "\n"
                  "MAXNODES 3\n"
                  "IDLEDELAY 5" +
                  std::string(244, ' ') + "xyz\n");  // no path: read in two pieces
    config::ConfigReading reading;
    const Settings noted =
        config::readConfigFile(dir.path(), kFifthOfMarch, kShell, &reading).value();
    std::vector<std::string> described;
    for (const config::LineReading& line : reading.lines)
        described.push_back(describe(line));
    EXPECT_EQ(described, (Lines{
                             "2 MCMLOG as MCMLOGG = /log/x",
                             "4 no key mcmlgo",
                             "6 [RALINEDIRS] as [RALINEDIRS] = ",
                             "7 node 1 = /ra/one",
                             "8 node 2 = ",
                             "10 SEMADIR as SEMADIR = " + longValue,
                             "11 MAXNODES as MAXNODES = 3",
                             "12 IDLEDELAY as IDLEDELAY = 5",
                             "12+ no key xyz",
                         }));
    EXPECT_EQ(reading.error, 0);

    const Settings read = config::readConfigFile(dir.path(), kFifthOfMarch, kShell).value();
    for (const Settings* s : {&noted, &read}) {
        EXPECT_EQ(s->mcmLog, "/log/x");
        EXPECT_EQ(s->semaDir, longValue + "/");
        EXPECT_EQ(s->maxNodes, 3);
        EXPECT_EQ(dirOf(*s, 1), "/ra/one/");
        EXPECT_EQ(dirOf(*s, 2), "<none>");
    }
}

TEST(ReadConfigFile, AFileThatFailsWhileItIsReadGivesTheDefaultsAndSaysWhy) {
    TempDir dir;
    // Opens as a regular file, but its first page is never mapped.
    std::filesystem::create_symlink("/proc/self/mem", dir / "LOGLENS.CFG");
    config::ConfigReading reading;
    const std::optional<Settings> s =
        config::readConfigFile(dir.path(), kFifthOfMarch, kShell, &reading);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->maxNodes, config::kNodeCount);
    EXPECT_EQ(reading.error, EIO);
    EXPECT_TRUE(reading.lines.empty());
}

TEST(ReadConfigFile, OnlyARegularFileIsAConfiguration) {
    TempDir dir;
    dir.write("LOGLENS.CFG/inside", "a directory is no configuration");
    std::filesystem::create_directories(dir / "fifo");
    ASSERT_EQ(::mkfifo((dir / "fifo/LOGLENS.CFG").c_str(), 0600), 0);  // never waited for
    for (const std::string& d : {dir.path() + "nosuch/", dir.path(), dir / "fifo/"})
        EXPECT_FALSE(config::readConfigFile(d, kFifthOfMarch, kShell).has_value()) << d;
}

TEST(ReadConfigFile, PathValueWithANulIsNotFound) {
    TempDir dir;
    const std::string victim = dir.write("victim", "precious");
    const std::string nulPath = victim + std::string(1, '\0') + "junk";
    dir.write("LOGLENS.CFG", "MCMLOG " + nulPath + "\r\nSEMADIR " + nulPath + "\r\n");
    const Settings s = config::readConfigFile(dir.path(), kFifthOfMarch, kShell).value();
    EXPECT_EQ(s.mcmLog, nulPath);  // kept byte for byte, never cut at the NUL
    EXPECT_FALSE(platform::exists(s.mcmLog));
    EXPECT_FALSE(platform::replaceFile(s.mcmLog, "overwritten"));
    EXPECT_FALSE(platform::removeFile(s.semaDir + "RABUSY.1"));
    EXPECT_FALSE(platform::copyFile(dir / "LOGLENS.CFG", s.semaDir + "RABUSY.1"));
    EXPECT_EQ(TempDir::read(victim), "precious");
}

}  // namespace
