// Start-up before the terminal is taken: usage, CONFIG.RA, log names, and no writes.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <sstream>

#include "app/startup.h"
#include "config/configra.h"
#include "platform/faultinjection.h"
#include "support/temp_dir.h"
#include "version/version.h"

namespace app {
namespace {

// A site with a program directory and the environment that points into it.
struct StartupSite_ {
    // Paths are built as dir / "name", and the results join with plain strings. The member comes
    // first because the constructor fills env from it.
    TempDir dir;
    // Stands in for the process environment. It is read at the moment of each lookup, so a test
    // can add a name after construction and the next start sees it.
    std::map<std::string, std::string> env;

    // Makes the directories but neither CONFIG.RA nor LOGLENS.CFG, so a test begins with both
    // missing and plants what it needs. The values of MCM and RA end without a slash, which is why
    // expected paths add one.
    StartupSite_() {
        env["MCM"] = dir / "mcm";
        env["RA"] = dir / "ra";
        std::filesystem::create_directories(dir / "mcm");
        std::filesystem::create_directories(dir / "ra");
        std::filesystem::create_directories(dir / "bin");
    }
    // A whole record cut to size: a shorter one is read as too short, whatever it holds.
    void configRa(const std::string& semDir, size_t size = config::kConfigRaRecordSize) {
        // Zero bytes throughout, so whatever else the record holds reads as zero or empty.
        std::string record(config::kConfigRaRecordSize, '\0');
        // The directory is stored as a length byte followed by its characters: "C:\RA\SEM" gives 9
        // and then nine characters. One byte holds the length, so semDir must stay below 256
        // characters.
        record[config::kRaSemDirOffset] = static_cast<char>(semDir.size());
        record.replace(config::kRaSemDirOffset + 1, semDir.size(), semDir);
        // Cut last, when the fields are in place. With size 100 the file is too short to be a
        // record, and with the default size this changes nothing.
        record.resize(size);
        dir.write("ra/CONFIG.RA", record);
    }
    // Runs the code under test with a fixed day, 5 March 2026, so that log names made from the
    // date come out the same on any day. The program directory is passed with its closing slash.
    StartupOutcome start(const std::vector<std::string>& args = {}) {
        platform::LocalDateTime today;
        today.year = 2026;
        today.month = 3;
        today.day = 5;
        return prepareStartup(args, lookup(), dir / "bin/", today);
    }
    // The function returned keeps a pointer to this site, so it must not outlive it. A name that
    // is not in env gives no value, which differs from an empty one.
    config::EnvLookup lookup() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            // Both branches need one type, and nullopt and a string share none, hence the explicit
            // optional.
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    }
};

TEST(Startup, UsageAndVersionEndBeforeAnythingElse) {
    StartupSite_ site;  // no CONFIG.RA: it is never looked at
    for (const char* arg : {"/?", "--help"}) {
        // /AUTOLOG comes second and must have no effect: the request in first place decides alone.
        const StartupOutcome o = site.start({arg, "/AUTOLOG"});
        EXPECT_FALSE(o.site);
        EXPECT_EQ(o.exitCode, 0);
        // Asserted, not expected, because the checks below index up to 25. The usage text takes 0
        // to 20, the heading of the places is 21 and the hint about the check is 25.
        ASSERT_EQ(o.out.size(), 26u);  // the places of LOGLENS.CFG follow, and its check
        EXPECT_EQ(o.out[21], "LOGLENS.CFG is looked for in this order:");
        EXPECT_EQ(o.out[22], "  " + site.dir / "bin/LOGLENS.CFG");
        EXPECT_EQ(o.out[25],
                  "loglens --check-config names what in LOGLENS.CFG is wrong, by its line.");
        EXPECT_EQ(o.out[2],
                  "LOGLENS <MCM logfile> <RA logfile> <Maximal nodes> <Other parameters>");
        EXPECT_EQ(o.out[7], "            User $N for Node-specific logfiles!");
        EXPECT_EQ(o.out[19], " LOGLENS C:\\LOG\\MCM$N.LOG C:\\RA\\LINE$N\\RA.LOG 3 /BPH=2");
    }
    const StartupOutcome v = site.start({"--version"});
    EXPECT_EQ(v.out, std::vector<std::string>{"LOGLENS " + std::string(loglens::kVersion)});
    // The usage request counts only as the first argument.
    EXPECT_EQ(site.start({"/AUTOLOG", "/?"}).out,
              std::vector<std::string>{site.env["RA"] + "/CONFIG.RA not found!"});
}

// One site passes through four states in turn: no CONFIG.RA, one cut short, one with a directory
// and one with an empty directory. Each configRa call replaces the file of the step before.
TEST(Startup, ConfigRaMissingShortOrRead) {
    StartupSite_ site;
    StartupOutcome o = site.start();
    EXPECT_FALSE(o.site);
    // A missing CONFIG.RA is told on the normal output and ends with 0; the short record below
    // goes to the error output and ends with 1.
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.out, std::vector<std::string>{site.env["RA"] + "/CONFIG.RA not found!"});

    site.configRa("", 100);
    o = site.start();
    EXPECT_FALSE(o.site);
    EXPECT_EQ(o.exitCode, 1);
    ASSERT_EQ(o.err.size(), 1u);
    EXPECT_NE(o.err[0].find(site.env["RA"] + "/CONFIG.RA"), std::string::npos);

    site.configRa("C:\\RA\\SEM");
    // One option has a slash and the other a dash: both forms must be taken.
    o = site.start({"/noerr", "-view=3"});
    ASSERT_TRUE(o.site);
    EXPECT_EQ(o.site->raSemDir, "C:\\RA\\SEM/");  // kept as written: mapped when used
    EXPECT_TRUE(o.site->options.noErr);
    EXPECT_TRUE(o.site->options.view);
    EXPECT_EQ(o.site->options.viewCount, 3);

    site.configRa("");
    o = site.start();
    ASSERT_TRUE(o.site);
    EXPECT_EQ(o.site->raSemDir,
              site.env["RA"] + "/");  // the BBS directory when the record has none
}

// A CONFIG.RA that cannot be opened or read is treated like a missing one: a single line on the
// normal output, exit code 0 and an empty error output. Only the end of the line differs, giving
// the system's reason.
TEST(Startup, ConfigRaThatCannotBeReadSaysWhyOnTheSameLine) {
    struct Case {
        const char* what;
        std::function<void(StartupSite_&)> plant;
        int injected;  // errno of every open of CONFIG.RA, 0 for none
        std::string reason;
    };
    const Case cases[] = {
        {"missing", [](StartupSite_&) {}, 0, " not found!"},
        {"a directory",
         [](StartupSite_& s) { std::filesystem::create_directory(s.dir / "ra/CONFIG.RA"); }, 0,
         " cannot be read: Is a directory"},
        // Root passes every permission check: the refusal is injected.
        {"not permitted", [](StartupSite_& s) { s.configRa(""); }, EACCES,
         " cannot be read: Permission denied"},
        // Opens as a regular file, but its first page is never mapped.
        {"failing to read",
         [](StartupSite_& s) {
             // A Linux file: it opens, but a read at offset 0 fails with an input/output error.
             // That reaches the failure after a successful open without any injected fault.
             std::filesystem::create_symlink("/proc/self/mem", s.dir / "ra/CONFIG.RA");
         },
         0, " cannot be read: Input/output error"},
    };
    for (const Case& c : cases) {
        // A fresh site for each case, since a directory or link left at ra/CONFIG.RA would get in
        // the way of the next one.
        StartupSite_ site;
        c.plant(site);
        // Lives until the end of this pass, so it covers the start below and is gone before the
        // next case. With injected at 0 the filter matches no path and the real file system
        // answers.
        const platform::ScopedFault fault(
            platform::FileOp::openFile,
            [&c](std::string_view path) { return c.injected != 0 && path.ends_with("CONFIG.RA"); },
            c.injected);
        const StartupOutcome o = site.start();
        EXPECT_FALSE(o.site) << c.what;
        EXPECT_EQ(o.exitCode, 0) << c.what;
        EXPECT_EQ(o.out, std::vector<std::string>{site.env["RA"] + "/CONFIG.RA" + c.reason})
            << c.what;
        EXPECT_TRUE(o.err.empty()) << c.what;
    }
}

TEST(Startup, ReadsTheConfigurationBesideTheProgramAndBuildsLogNames) {
    StartupSite_ site;
    site.configRa("");
    // The file name is in lower case here although the program speaks of LOGLENS.CFG, so the
    // search must ignore case. TempDir::path() already ends in a slash.
    site.dir.write("bin/loglens.cfg", "MCMLOG " + site.dir.path() +
                                          "log/mcm*dd$N.log\r\n"
                                          "RALOG " +
                                          site.dir.path() +
                                          "log/RA$N.LOG\r\n"
                                          "FAKENODE 4\r\nIDLEDELAY 3\r\nMAXNODES 2\r\n");
    const StartupOutcome o = site.start();
    ASSERT_TRUE(o.site);
    EXPECT_EQ(o.site->settings.fakeNode, 4);
    EXPECT_EQ(o.site->settings.idleDelay, 3);
    EXPECT_EQ(o.site->settings.maxNodes, 2);
    EXPECT_EQ(o.site->logNames.mcMail[2], site.dir.path() + "log/mcm053.log");
    EXPECT_EQ(o.site->logNames.ra[9], site.dir.path() + "log/RA10.LOG");
    EXPECT_EQ(o.site->dirs.mcMailScrDir, site.env["MCM"] + "/");
}

TEST(Startup, TheUsersConfigurationServesWhenNoneIsBesideTheProgram) {
    StartupSite_ site;
    site.configRa("");
    // Set after construction, and only here: the other tests run without a user configuration
    // directory.
    site.env["XDG_CONFIG_HOME"] = site.dir / "xdg";
    // write returns the full path of the file, which the help text must name below.
    const std::string cfg = site.dir.write(
        "xdg/loglens/LOGLENS.CFG", "MCMLOG " + site.dir.path() + "log/MCM$N.LOG\nMAXNODES 1\n");
    const StartupOutcome o = site.start();
    ASSERT_TRUE(o.site);
    EXPECT_EQ(o.site->settings.maxNodes, 1);
    const std::vector<std::string> help = site.start({"--help"}).out;
    ASSERT_GE(help.size(), 2u);
    // Counted from the end: the line naming the file that was read stands just before the closing
    // hint about --check-config.
    EXPECT_EQ(help[help.size() - 2], "Read: " + cfg);

    // One call with its start and end. The four lines are 44, 31, 24 and 30 bytes long with their
    // line ends, 129 in all.
    site.dir.write("log/MCM1.LOG",
                   "+ 10:00:00  McMail coming up (17 Jun 1997)\r\n"
                   "+ 10:00:20  Serial: CONNECT 1\r\n"
                   "+ 10:00:21  Sysop Hans\r\n"
                   "+ 10:01:00  Hang up the line\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(runListCalls(site.dir / "bin/", site.lookup(), o.site->startDate, out, err), 0);
    // The time is that of the CONNECT line, 10:00:20, not of the Sysop line a second later which
    // supplies the name.
    EXPECT_EQ(out.str(), "?  \u25021\u250217 Jun 97\u250210:00:20\u2502Hans\n");
    EXPECT_EQ(err.str(), "");

    std::ostringstream csv, csvErr;
    EXPECT_EQ(runListCalls(site.dir / "bin/", site.lookup(), o.site->startDate, csv, csvErr,
                           {"--format=csv"}),
              0);
    // start and end are byte offsets into the log: the call begins after the 44 bytes of the first
    // line, at CONNECT, and ends at 129, the end of the Hang up line. Rows end in CR LF here,
    // while the text form ends in LF alone.
    EXPECT_EQ(csv.str(), "kind,line,date,time,name,log,start,end\r\n?,1,1997-06-17,10:00:20,Hans," +
                             site.dir.path() + "log/MCM1.LOG,44,129\r\n");
    // A format it does not know: said on the error stream, as a usage error, nothing read.
    std::ostringstream none, why;
    EXPECT_EQ(runListCalls(site.dir / "bin/", site.lookup(), o.site->startDate, none, why,
                           {"--format=xml"}),
              config::kUsageExitCode);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(why.str(), "loglens: unknown format for --format: \"xml\" (text, csv or json)\n");
}

TEST(Startup, CheckConfigWarnsOfASemaphoreDirectoryOutsideTheBbs) {
    StartupSite_ site;
    const platform::LocalDateTime today;
    // Fresh streams for each run, so the output of one case cannot satisfy the checks of the next.
    const auto check = [&](std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int code = runCheckConfig(site.dir / "bin/", site.lookup(), today, o, e);
        out = o.str();
        err = e.str();
        return code;
    };
    std::string out, err;
    EXPECT_EQ(check(out, err), 1);  // the monitor would not start without CONFIG.RA
    EXPECT_NE(err.find("CONFIG.RA not found!"), std::string::npos) << err;

    struct Case {
        std::string semDir;
        bool warned;
    };
    std::filesystem::create_directories(site.dir / "ra/SEM");
    // Inside the RA directory by name but leading to /etc, so comparing the start of the path as
    // text would miss it.
    std::filesystem::create_directory_symlink("/etc", site.dir / "ra/LINKED");
    // The third path also begins with the RA directory, yet its two ".." steps lead to mcm beside
    // it. Both it and the link must be resolved before they are judged. An empty entry means the
    // RA directory itself and draws no warning.
    const Case cases[] = {
        {"", false},
        {site.dir / "ra/SEM/", false},
        {site.dir / "ra/SEM/../../mcm/", true},
        {site.dir / "ra/LINKED/", true},
        {"/etc/", true},
    };
    for (const Case& c : cases) {
        site.configRa(c.semDir);
        // The code is 0 for the warned cases too: a directory outside is reported but does not
        // fail the check.
        EXPECT_EQ(check(out, err), 0) << c.semDir;
        EXPECT_EQ(err, "") << c.semDir;
        EXPECT_EQ(out.rfind("no LOGLENS.CFG in ", 0), 0u) << out;
        EXPECT_EQ(out.find("warning: the semaphore directory of CONFIG.RA, " + c.semDir +
                           ", lies outside the RA directory") != std::string::npos,
                  c.warned)
            << out;
    }
}

TEST(Startup, CheckConfigNamesEachMistakeOfLoglensCfgByItsLineAndEndsWithOne) {
    const std::string mistaken =
        "FAKENODE 5\r\nMAXNODES lots\r\nAUTOFAKE\r\n"
        "SEMADIR=/nonexistent/sema\r\n";
    const std::string clean = "FAKENODE 5\r\nMAXNODES 0\r\nAUTOFAKE\r\nSEMADIR /\r\n";
    const std::vector<std::string> mistakes = {
        "line 2: MAXNODES \"lots\" is no number: it counts as 0",
        "line 4: SEMADIR /nonexistent/sema: no such directory",
    };
    struct Case {
        std::string config;
        // No value means that no CONFIG.RA is written at all, while an empty string writes a
        // record that names no directory.
        std::optional<std::string> semDir;  // of CONFIG.RA; none without one
        // Compared as beginnings of lines, so the warning can be given without its end.
        std::vector<std::string> found;     // after the line naming LOGLENS.CFG
        int exitCode;
    };
    const Case cases[] = {
        {clean, "", {}, 0},
        {mistaken, "", mistakes, 1},
        // A warning is no mistake.
        {clean, "/etc/", {"warning: the semaphore directory of CONFIG.RA, /etc/, lies outside"}, 0},
        {mistaken, std::nullopt, mistakes, 1},
    };
    for (const Case& c : cases) {
        StartupSite_ site;
        const std::string cfg = site.dir.write("bin/LOGLENS.CFG", c.config);
        if (c.semDir) site.configRa(*c.semDir);
        std::ostringstream out, err;
        EXPECT_EQ(runCheckConfig(site.dir / "bin/", site.lookup(), {}, out, err), c.exitCode);
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);)
            lines.push_back(line);
        // The count is asserted first: it catches extra messages and keeps the indexing below
        // within range.
        ASSERT_EQ(lines.size(), c.found.size() + 1) << out.str();
        EXPECT_EQ(lines[0], "LOGLENS.CFG read: " + cfg);
        for (size_t i = 0; i < c.found.size(); ++i)
            EXPECT_EQ(lines[i + 1].rfind(c.found[i], 0), 0u) << lines[i + 1];
        // The error output must hold something exactly when CONFIG.RA is missing. The mistakes of
        // LOGLENS.CFG are on the normal output in either case.
        EXPECT_EQ(err.str().empty(), c.semDir.has_value()) << err.str();
    }
}

// Sets up a site where a run would have a file to copy, then shows that preparing the start leaves
// it alone.
TEST(Startup, WritesNothingToTheSiteBeforeTheTerminalIsTaken) {
    StartupSite_ site;
    site.configRa("");
    // A newer line file that the run will copy over the common one.
    auto stamp = [&](const std::string& name, int64_t seconds) {
        // Each file holds its own name, so a copy of one over the other would show in the content.
        const std::string path = site.dir.write("mcm/" + name, name);
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type(std::chrono::seconds(seconds)));
    };
    stamp("MCMAIL.NOD", 1000);
    stamp("MCMAIL1.NOD", 3000);
    // The start must succeed, or the files would be untouched merely because nothing ran.
    ASSERT_TRUE(site.start().site);
    EXPECT_EQ(TempDir::read(site.dir / "mcm/MCMAIL.NOD"), "MCMAIL.NOD");
    EXPECT_FALSE(std::filesystem::exists(site.dir / "mcm/MCMAIL.INT"));
}

}  // namespace
}  // namespace app
