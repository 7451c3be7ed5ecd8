// The monitor's start-up and end in a real terminal: the first screen and its menus,
// the usage text, a missing CONFIG.RA, terminals without an alternate screen, and no
// terminal at all.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "config/options.h"
#include "e2e_fixture.h"
#include "support/screen.h"
#include "version/version.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A minimal site: RA points at a CONFIG.RA of the right size, MCM at an empty directory.
struct MinimalSite {
    TempDir dir;
    fs::path ra = dir / "ra";
    fs::path mcm = dir / "mcm";

    MinimalSite() {
        fs::create_directories(ra);
        fs::create_directories(mcm);
        std::ofstream config(ra / "CONFIG.RA", std::ios::binary);
        const std::string zeros(6331, '\0');
        config.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }

    std::map<std::string, std::string> environment() const {
        return {{"RA", ra.string() + "/"},
                {"MCM", mcm.string() + "/"},
                {"SHELL", "/bin/true"},
                {"COMSPEC", "/bin/true"}};
    }
};

// Row 0 up to the last menu title, colours included: it changes when an item lights up.
std::string menuBarLook(TmuxSession& tmux) {
    const std::string row = rowOf(tmux.screen(true), 0);
    const size_t tools = row.find("Tools");
    return tools == std::string::npos ? row : row.substr(0, tools);
}

TEST(EndToEnd, MonitorStartsWithClockAndMemoryOpensMenusAndAboutAndQuitsOnAltX) {
    SKIP_WITHOUT_TMUX();
    MinimalSite site;
    TmuxSession tmux(site.dir.path(), {LOGLENS_BIN}, site.environment());
    ASSERT_TRUE(tmux.started()) << tmux.startError();

    const std::regex clock(".*  ([0-2][0-9]:[0-5][0-9]:[0-5][0-9]) *$");
    const std::regex memory(".*[^ ] +[0-9]+( ?[KMGT]B?)? *$");
    ASSERT_TRUE(tmux.waitFor(
        [&](const std::vector<std::string>& rows) {
            const std::string top = rowOf(rows, 0);
            return top.find("Viewer") != std::string::npos &&
                   top.find("Window") != std::string::npos &&
                   top.find("Tools") != std::string::npos && std::regex_match(top, clock) &&
                   std::regex_match(rowOf(rows, 24), memory);
        },
        kStartWait));
    expectTerminalTaken(tmux);
    {
        // Both gadgets end at the right edge.
        const std::vector<std::string> rows = tmux.screen();
        EXPECT_EQ(lastColumn(rowOf(rows, 0)), 79) << rowOf(rows, 0);
        EXPECT_GE(lastColumn(rowOf(rows, 24)), 78) << rowOf(rows, 24);
    }

    // The clock runs on the idle processing.
    std::smatch m;
    std::string first = rowOf(tmux.screen(), 0);
    ASSERT_TRUE(std::regex_match(first, m, clock));
    const std::string shown = m[1];
    EXPECT_TRUE(tmux.waitFor(
        [&](const std::vector<std::string>& rows) {
            std::smatch now;
            const std::string top = rowOf(rows, 0);
            return std::regex_match(top, now, clock) && now[1] != shown;
        },
        3000ms))
        << "the clock stays at " << shown;

    // F10 lights the first item of the bar; Enter drops its box; Esc closes box and bar.
    const std::string closedLook = menuBarLook(tmux);
    tmux.sendKeys({"F10"});
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) {
        return menuBarLook(tmux) != closedLook;
    })) << "F10 did not open the menu bar";
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("About"));
    EXPECT_TRUE(screenHas(tmux.screen(), "DOS shell"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("About"));
    tmux.sendKeys({"Escape"});
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) {
        return menuBarLook(tmux) == closedLook;
    })) << "Esc did not close the menu bar";

    // The about box from the first menu; Enter closes it.
    tmux.sendKeys({"F10"});
    EXPECT_TRUE(tmux.waitFor(
        [&](const std::vector<std::string>&) { return menuBarLook(tmux) != closedLook; }));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("About"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Version " + std::string(loglens::kVersion)));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("Version " + std::string(loglens::kVersion)));

    // Alt+letter drops a menu's box at once; Esc goes back to the bar, Esc again closes it.
    tmux.sendKeys({"M-v"});
    ASSERT_TRUE(tmux.waitForText("Show Log's"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Show Log's"));
    tmux.sendKeys({"Escape"});
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>&) {
        return menuBarLook(tmux) == closedLook;
    })) << "Esc did not close the menu bar";

    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

TEST(EndToEnd, UsageTextGoesToTheNormalScreen) {
    std::string output;
    ASSERT_EQ(runProgram({LOGLENS_BIN, "/?"}, &output), 0);
    std::string expected;
    for (const std::string& line : config::usageLines())
        expected += line + "\n";
    expected += "LOGLENS.CFG is looked for in this order:\n  " +
                fs::path(LOGLENS_BIN).parent_path().string() + "/LOGLENS.CFG\n";
    EXPECT_EQ(output.substr(0, expected.size()), expected);

    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {LOGLENS_BIN, "/?"});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    EXPECT_EQ(tmux.waitForExit(), 0);
    EXPECT_TRUE(tmux.waitForText("/NOERR        No errormessage if log was not found."));
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "0");
}

TEST(EndToEnd, MonitorWithoutConfigRaSaysSoAndEnds) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    fs::create_directories(dir / "ra");
    const std::string ra = dir / "ra/";
    TmuxSession tmux(dir.path(), {LOGLENS_BIN}, {{"RA", ra}});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    expectTerminalGivenBack(tmux);
    // A long path wraps at the terminal's edge.
    EXPECT_TRUE(screenShowsWrapped(tmux.screen(), ra + "CONFIG.RA not found!"))
        << TmuxSession::joined(tmux.screen());
}

// The ways the monitor ends; each returns 0.
struct Ending {
    const char* name;
    std::function<void(TmuxSession&)> end;
};

void signalProgram(TmuxSession& tmux, int sig) {
    const std::optional<pid_t> pid = tmux.programPid();
    ASSERT_TRUE(pid);
    ASSERT_EQ(::kill(*pid, sig), 0);
}

const std::vector<Ending>& endings() {
    static const std::vector<Ending> all = {
        {"Alt+X", [](TmuxSession& tmux) { tmux.sendKeys({"M-x"}); }},
        {"SIGTERM", [](TmuxSession& tmux) { signalProgram(tmux, SIGTERM); }},
        {"SIGHUP", [](TmuxSession& tmux) { signalProgram(tmux, SIGHUP); }},
    };
    return all;
}

// A terminal without an alternate screen (vt100, the Linux console) would go on
// showing the monitor's last screen: however the monitor ends, it leaves the screen
// empty, and what the shell prints next starts on the top row.
TEST(EndToEnd, MonitorLeavesAnEmptyScreenOnATerminalWithoutAnAlternateScreen) {
    SKIP_WITHOUT_TMUX();
    std::vector<std::string> types;
    for (const char* type : {"vt100", "linux"})
        if (runProgram({"infocmp", type}) == 0) types.push_back(type);
    if (types.empty()) GTEST_SKIP() << "neither vt100 nor linux is in the terminfo database";
    for (const std::string& type : types) {
        for (const Ending& ending : endings()) {
            SCOPED_TRACE(type + ", " + ending.name);
            DemoSite site;
            site.env["TERM"] = type;
            TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
            ASSERT_TRUE(viewerUp(tmux));
            ASSERT_TRUE(tmux.waitForText("F3 Log"));
            ASSERT_EQ(tmux.paneFormat("#{alternate_on}"), "0")
                << "the monitor is not on the normal screen";
            ending.end(tmux);
            EXPECT_EQ(tmux.waitForExit(), std::optional<int>(0))
                << TmuxSession::joined(tmux.screen());
            ASSERT_TRUE(tmux.waitForShellDone());

            // The shell's `stty -a` from the top, its end marker, then nothing.
            const std::vector<std::string> rows = tmux.screen();
            EXPECT_TRUE(rowOf(rows, 0).starts_with("speed ")) << TmuxSession::joined(rows);
            const ScreenPos done = findOnScreen(rows, TmuxSession::kDoneMarker);
            ASSERT_TRUE(done.found()) << TmuxSession::joined(rows);
            for (size_t y = static_cast<size_t>(done.y) + 1; y < rows.size(); ++y)
                EXPECT_EQ(rows[y].find_first_not_of(' '), std::string::npos)
                    << "row " << y << " still shows: " << rows[y];
        }
    }
}

// Every file of the site but the program's own with its content and
// modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& root) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().parent_path() != root / "bin")
            files[entry.path().string()] = {DemoSite::read(entry.path()), entry.last_write_time()};
    return files;
}

// A demo site whose start-up would write everywhere: the fake node logs on at
// once, and a line's node status file is newer than the common one.
void makeBusy(DemoSite& site) {
    site.addConfigLine("AUTOFAKE");
    auto stamp = [&](const std::string& name, int64_t seconds) {
        const fs::path path = site.root / "mcmail" / name;
        std::ofstream(path, std::ios::binary) << name;
        fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(seconds)));
    };
    stamp("MCMAIL.NOD", 1000);
    stamp("MCMAIL1.NOD", 3000);
}

TEST(EndToEnd, WithoutATerminalTheMonitorSaysWhyAndWritesNothing) {
    struct Case {
        const char* name;
        const char*
            term;  // in tmux; else without a controlling terminal (setsid, no standard input)
        const char* message;
    };
    const Case cases[] = {
        {"no controlling terminal", nullptr, "loglens: no terminal to run on: /dev/tty: "},
        {"unknown TERM", "nosuchterm", "loglens: unknown terminal type \"nosuchterm\" (TERM)\n"},
        {"no cursor addressing", "dumb",
         "loglens: terminal type \"dumb\" cannot place the cursor (TERM)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.term != nullptr && !tmuxAvailable()) continue;
        DemoSite site;
        makeBusy(site);
        const auto before = snapshot(site.root);
        const fs::path errFile = site.dir / "err.txt";
        int rc = -1;
        std::string err;
        if (c.term != nullptr) {
            std::map<std::string, std::string> env = site.env;
            env["TERM"] = c.term;
            TmuxSession tmux(site.dir.path(), redirected(site.program(), "2>err.txt"), env);
            ASSERT_TRUE(tmux.started()) << tmux.startError();
            const std::optional<int> exited = tmux.waitForExit(kStartWait);
            ASSERT_TRUE(exited.has_value()) << TmuxSession::joined(tmux.screen());
            rc = *exited;
            err = DemoSite::read(errFile);
        } else {
            std::vector<std::string> argv = {"env"};
            for (const auto& [name, value] : site.env)
                argv.push_back(name + "=" + value);
            argv.insert(argv.end(), {"setsid", "-w", site.program()});
            rc = runProgram(argv, &err);
        }
        EXPECT_EQ(rc, 1) << err;
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.back(), '\n');
        EXPECT_TRUE(snapshot(site.root) == before) << "the site was written to";
    }
}

}  // namespace
}  // namespace e2e
