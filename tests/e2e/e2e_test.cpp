// The real programs in a real terminal (tmux, 80x25): they start, answer keys,
// quit with exit code 0 and give the terminal back as they found it.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "linewatch/useron.h"
#include "support/mcmailint_record.h"
#include "support/screen.h"
#include "support/temp_dir.h"
#include "tmuxsession.h"
#include "version/version.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Start-up under the sanitizers on a busy CI machine can take a while.
constexpr auto kStartWait = 8000ms;

std::string rowOf(const std::vector<std::string>& rows, size_t y) {
    return y < rows.size() ? rows[y] : std::string();
}

// The screen column (0-based) of the last character that is not a blank; the
// rows come as UTF-8, so continuation bytes take no column.
int lastColumn(const std::string& row) {
    int column = -1;
    int last = -1;
    for (unsigned char c : row) {
        if ((c & 0xC0) == 0x80) continue;
        ++column;
        if (c != ' ') last = column;
    }
    return last;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string w; in >> w;)
        result.push_back(w);
    return result;
}

// Ends the test as skipped where tmux is missing; a macro, because GTEST_SKIP returns
// only from the function it stands in.
#define SKIP_WITHOUT_TMUX() \
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed"

// After the program ended: exit code 0, the normal screen with what the shell
// printed before the program, mouse reporting off, the cursor shown, and the
// same terminal modes as before (cooked: icanon, echo).
void expectTerminalGivenBack(TmuxSession& tmux) {
    const std::optional<int> rc = tmux.waitForExit();
    ASSERT_TRUE(rc.has_value()) << "the program did not end\n"
                                << TmuxSession::joined(tmux.screen());
    EXPECT_EQ(*rc, 0) << TmuxSession::joined(tmux.screen());
    ASSERT_TRUE(tmux.waitForShellDone());

    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.paneFormat("#{mouse_any_flag}"), "0");
    EXPECT_EQ(tmux.paneFormat("#{cursor_flag}"), "1");
    const std::vector<std::string> rows = tmux.screen();
    EXPECT_TRUE(screenHas(rows, TmuxSession::kBeforeMarker)) << TmuxSession::joined(rows);

    EXPECT_FALSE(tmux.sttyBefore().empty());
    EXPECT_EQ(tmux.sttyAfter(), tmux.sttyBefore());
    const std::vector<std::string> modes = words(TmuxSession::joined(rows));
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon"})
        EXPECT_NE(std::find(modes.begin(), modes.end(), mode), modes.end()) << mode << " is off";
}

// While the program runs it has the alternate screen and the mouse.
void expectTerminalTaken(TmuxSession& tmux) {
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.paneFormat("#{mouse_any_flag}"), "1");
}

TEST(EndToEnd, FrameworkDemoShowsMenuWindowAndDialogAndQuitsOnAltX) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN});
    ASSERT_TRUE(tmux.started()) << tmux.startError();

    ASSERT_TRUE(tmux.waitFor(
        [](const std::vector<std::string>& rows) {
            return rowOf(rows, 0).find("File") != std::string::npos &&
                   rowOf(rows, 0).find("Window") != std::string::npos &&
                   rowOf(rows, 24).find("Alt+X Exit") != std::string::npos;
        },
        kStartWait));
    expectTerminalTaken(tmux);

    // A window with scrolling text; PgDn (a curses key) scrolls it.
    tmux.sendKeys({"F4"});
    ASSERT_TRUE(tmux.waitForText("Text 1"));
    ASSERT_TRUE(tmux.waitForText("Window 1: a scroller"));
    tmux.sendKeys({"PageDown"});
    ASSERT_TRUE(tmux.waitForTextGone("Window 1: a scroller"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Line 1"));

    // The menu by Alt+letter, then a dialog from it.
    tmux.sendKeys({"M-f"});
    ASSERT_TRUE(tmux.waitForText("Controls..."));
    tmux.sendKeys({"c"});
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return screenHas(rows, "Controls") && screenHas(rows, "Name:") &&
               screenHas(rows, "Speed") && screenHas(rows, "Options") &&
               screenHas(rows, "Node 1") && screenHas(rows, "Cancel");
    }));

    // Typing replaces the preselected name; Tab goes on to the radio buttons, where
    // Down skips the disabled third item; Enter presses the default button.
    tmux.type("Zmodem");
    tmux.sendKeys({"Tab", "Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Name: Zmodem"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Speed: 3")) << TmuxSession::joined(tmux.screen());

    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Without colours (vt100) the dialog's preselected name shows reversed and the
// focused button underlined, the default one not.
TEST(EndToEnd, FrameworkDemoOnAMonochromeTerminalShowsSelectionAndFocus) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN}, {{"TERM", "vt100"}});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    ASSERT_TRUE(tmux.waitForText("Alt+X Exit", kStartWait));
    auto shows = [&](const std::string& pattern) {
        const std::regex re(pattern);
        return tmux.waitFor(
            [&](const std::vector<std::string>& rows) {
                return std::regex_search(TmuxSession::joined(rows), re);
            },
            TmuxSession::kWait, true);
    };
    const std::string sgrWith = "\x1b\\[(?:[0-9]+;)*";  // an SGR holding the attribute

    tmux.sendKeys({"F2"});
    EXPECT_TRUE(shows(sgrWith + "7msysop"));
    // Name, speed, options, list, OK, Cancel.
    tmux.sendKeys({"Tab", "Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(shows(sgrWith + "4m +Cancel"));
    const std::string screen = TmuxSession::joined(tmux.screen(true));
    EXPECT_FALSE(std::regex_search(screen, std::regex(sgrWith + "4m +O"))) << screen;

    // A vt100 has no alternate screen to give back: the exit code alone.
    tmux.sendKeys({"Escape", "M-x"});
    EXPECT_EQ(tmux.waitForExit(), std::optional<int>(0)) << TmuxSession::joined(tmux.screen());
}

// In a locale without UTF-8 the active frame and the scroll bar's thumb keep
// characters of their own.
TEST(EndToEnd, FrameworkDemoInAsciiShowsTheActiveWindowAndTheScrollPosition) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN}, {{"LC_ALL", "C"}});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    ASSERT_TRUE(tmux.waitForText("Alt+X Exit", kStartWait));
    tmux.sendKeys({"F4"});
    ASSERT_TRUE(tmux.waitForText("+=[#]="));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("10,000 items"));
    const std::vector<std::string> rows = tmux.screen();
    EXPECT_TRUE(screenHas(rows, "--- Text 1 ---")) << TmuxSession::joined(rows);  // now passive
    EXPECT_TRUE(screenHas(rows, "=== 10,000 items ===")) << TmuxSession::joined(rows);
    // The list's bar, right of its items: thumb at the top, track below.
    EXPECT_TRUE(screenHas(rows, "Item 2                       #")) << TmuxSession::joined(rows);
    EXPECT_TRUE(screenHas(rows, "Item 3                       :")) << TmuxSession::joined(rows);
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Waits for the framework demo's first screen.
::testing::AssertionResult demoStarted(TmuxSession& tmux) {
    return tmux.waitForText("Alt+X Exit", kStartWait);
}

// The framework's sample program started in tmux.
class InTheFrameworkDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_TMUX();
        ASSERT_TRUE(tmux.started()) << tmux.startError();
    }

    TempDir dir;
    TmuxSession tmux{dir.path(), {TVDEMO_BIN}};
};

constexpr const char* kControlsText = "Every control of the framework";

// Curses waits the ESC delay before it hands over a lone ESC; the program must
// not wait it a second time (4 s here).
TEST(EndToEnd, FrameworkDemoClosesADialogOnEscWithinOneEscDelay) {
    SKIP_WITHOUT_TMUX();
    TempDir dir;
    TmuxSession tmux(dir.path(), {TVDEMO_BIN}, {{"ESCDELAY", "2000"}});
    ASSERT_TRUE(tmux.started()) << tmux.startError();
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText(kControlsText));
    tmux.sendKeys({"Escape"});
    EXPECT_TRUE(tmux.waitForTextGone(kControlsText, 3000ms));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// A paste is text for the input line: its line end presses no button.
TEST_F(InTheFrameworkDemo, FrameworkDemoTakesAPasteAsTextOfTheFocusedInputLine) {
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText(kControlsText));
    tmux.paste("is\rok\n");
    ASSERT_TRUE(tmux.waitForText("isok"));
    EXPECT_TRUE(screenHas(tmux.screen(), kControlsText)) << TmuxSession::joined(tmux.screen());
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Name: isok"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Wheel notches as the terminal reports them (X10 form, as TERM=tmux-256color names it).
TEST_F(InTheFrameworkDemo, FrameworkDemoScrollsTextByTheWheel) {
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F4"});
    ASSERT_TRUE(tmux.waitForText("Window 1: a scroller"));
    // Button code 64 + 1 is a notch down, 64 a notch up; column 10, row 6, each + 33.
    const std::string at = {static_cast<char>(33 + 10), static_cast<char>(33 + 6)};
    tmux.sendBytes("\x1b[M" + std::string(1, static_cast<char>(32 + 65)) + at);
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rowOf(rows, 3).find("Line 1 -") != std::string::npos;
    }));
    tmux.sendBytes("\x1b[M" + std::string(1, static_cast<char>(32 + 64)) + at);
    ASSERT_TRUE(tmux.waitForText("Window 1: a scroller"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// A dialog larger than a narrowed terminal keeps its size, shows its title bar and
// close icon, and is drawn exactly as before once the terminal has its size again.
TEST_F(InTheFrameworkDemo, FrameworkDemoDialogSurvivesTerminalResizes) {
    ASSERT_TRUE(demoStarted(tmux));
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Cancel"));
    const std::vector<std::string> before = tmux.screen();

    tmux.resize(60, 20);
    // Cut at the right edge: the top frame runs to the last column without a corner.
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rows.size() == 20 && rowOf(rows, 1).starts_with("\u2554\u2550[\u25A0]") &&
               rowOf(rows, 1).find("\u2557") == std::string::npos &&
               lastColumn(rowOf(rows, 1)) == 59;
    }));
    const std::vector<std::string> narrow = tmux.screen();
    EXPECT_NE(rowOf(narrow, 3).find("Every control of the framework. Tab moves between them,"),
              std::string::npos)
        << TmuxSession::joined(narrow);

    tmux.resize(132, 50);
    ASSERT_TRUE(tmux.waitFor([](const std::vector<std::string>& rows) {
        return rows.size() == 50 && rowOf(rows, 49).find("Alt+X Exit") != std::string::npos;
    }));
    tmux.resize(80, 25);
    EXPECT_TRUE(tmux.waitFor([&](const std::vector<std::string>& rows) { return rows == before; }))
        << "before:\n"
        << TmuxSession::joined(before);

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Cancel"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Hang-up, termination and interrupt end even a modal dialog; the program shuts
// down normally and gives the terminal back.
TEST(EndToEnd, FrameworkDemoEndsNormallyOnQuitSignals) {
    SKIP_WITHOUT_TMUX();
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        TmuxSession tmux(dir.path(), {TVDEMO_BIN});
        ASSERT_TRUE(tmux.started()) << tmux.startError();
        ASSERT_TRUE(tmux.waitForText("Alt+X Exit", kStartWait));
        tmux.sendKeys({"F2"});
        ASSERT_TRUE(tmux.waitForText("Name:"));
        const std::optional<pid_t> pid = tmux.programPid();
        ASSERT_TRUE(pid.has_value());
        ASSERT_EQ(::kill(*pid, sig), 0);
        expectTerminalGivenBack(tmux);
    }
}

// A minimal site: RA points at a CONFIG.RA of the right size, MCM at an empty directory.
struct Site {
    TempDir dir;
    fs::path ra = dir / "ra";
    fs::path mcm = dir / "mcm";

    Site() {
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
    Site site;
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

// The demo site written by the generator, the program copied into it.
// The monitor's first screen on the demo site: the session runs and the call list is up.
::testing::AssertionResult viewerUp(TmuxSession& tmux) {
    if (!tmux.started()) return ::testing::AssertionFailure() << tmux.startError();
    return tmux.waitForText("Viewer", kStartWait);
}

struct DemoSite {
    TempDir dir;
    fs::path root = dir / "site";
    std::map<std::string, std::string> env;

    DemoSite() {
        std::string output;
        const int rc = runProgram({DEMOSITE_BIN, root.string(), LOGLENS_BIN}, &output);
        EXPECT_EQ(rc, 0) << output;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
        }
        env["SHELL"] = "/bin/true";
        env["COMSPEC"] = "/bin/true";
    }
    std::string program() const { return (root / "bin/loglens").string(); }
    void addConfigLine(const std::string& line) const {
        std::ofstream(root / "bin/LOGLENS.CFG", std::ios::app) << line << "\r\n";
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The fake node (line 4) in the mailer's interface file.
    std::string fakeNodeRecord() const {
        return read(root / "mcmail/MCMAIL.INT").substr(3 * 40, 40);
    }
    bool semaphore(const std::string& name) const { return fs::exists(root / "c/RA/SEM" / name); }
};

// The monitor started in tmux on a fresh demo site.
class OnTheDemoSite : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_TMUX(); }

    DemoSite site;
    TmuxSession tmux{site.dir.path(), {site.program()}, site.env};
};

TEST(EndToEnd, UsageTextGoesToTheNormalScreen) {
    std::string output;
    ASSERT_EQ(runProgram({LOGLENS_BIN, "/?"}, &output), 0);
    const std::string expected =
        "LOGLENS " + std::string(loglens::kVersion) +
        " - FidoNet line and log monitor\n"
        "\n"
        "LOGLENS <MCM logfile> <RA logfile> <Maximal nodes> <Other parameters>\n"
        "\n"
        "<MCM logfile> must be given with complete path.\n"
        "<RA logfile>  must be given with complete path.\n"
        "\n"
        "            User $N for Node-specific logfiles!\n"
        "\n"
        "<Maximal Nodes>  How many nodes should be read?\n"
        "\n"
        "Other parameters:\n"
        "/AUTOLOG      Read logfiles automatically at startup.\n"
        "/VIEW<=nodes> Open all (or nodes) multilineviews at startup.\n"
        "/BPH<=nodes>  Open all (or nodes) BPH windows at startup.\n"
        "/NOERR        No errormessage if log was not found.\n"
        "\n"
        "Examples:\n"
        " LOGLENS C:\\LOG\\MCM$N.LOG C:\\LOG\\RA$N.LOG 3 /VIEW=3\n"
        " LOGLENS C:\\LOG\\MCM$N.LOG C:\\RA\\LINE$N\\RA.LOG 3 /BPH=2\n"
        "\n"
        "LOGLENS.CFG is looked for in this order:\n"
        "  " +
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

TEST(EndToEnd, DemoSiteShowsTheFakeNodeToTheMailerOnlyWhileRunning) {
    SKIP_WITHOUT_TMUX();
    for (const char* howItEnds : {"Alt+X", "SIGTERM"}) {
        DemoSite site;
        TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
        ASSERT_TRUE(viewerUp(tmux));
        expectTerminalTaken(tmux);
        EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("[LOGLENS]"));
        EXPECT_TRUE(fs::exists(site.root / "mcmail/MCMAIL4.SCR"));
        if (std::string(howItEnds) == "Alt+X") {
            tmux.sendKeys({"M-x"});
        } else {
            const std::optional<pid_t> pid = tmux.programPid();
            ASSERT_TRUE(pid);
            ::kill(*pid, SIGTERM);
        }
        expectTerminalGivenBack(tmux);
        EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("")) << howItEnds;
        EXPECT_FALSE(fs::exists(site.root / "mcmail/MCMAIL4.SCR")) << howItEnds;
    }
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

TEST(EndToEnd, AutoFakeLogsTheFakeNodeOnForTheRunOnly) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    site.addConfigLine("AUTOFAKE");
    TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
    ASSERT_TRUE(viewerUp(tmux));
    EXPECT_TRUE(site.semaphore("RABUSY.4"));
    EXPECT_TRUE(site.semaphore("USERDOES.4"));
    const std::string userOn = DemoSite::read(site.root / "c/RA/USERON.BBS");
    ASSERT_GE(userOn.size(), 4u * 214);
    EXPECT_EQ(userOn.substr(3 * 214 + 1, 5), "Sysop");
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
    EXPECT_FALSE(site.semaphore("RABUSY.4"));
    EXPECT_FALSE(site.semaphore("USERDOES.4"));
    EXPECT_EQ(DemoSite::read(site.root / "c/RA/USERON.BBS").substr(3 * 214, 214),
              std::string(214, '\0'));
    EXPECT_EQ(DemoSite::read(site.root / "c/RA/USERON.BBS").substr(214, 214).substr(1, 11),
              "Heinz Weber");
}

TEST_F(OnTheDemoSite, LogListShowsACallSavesItAndReadsTheLogsAgain) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    EXPECT_TRUE(
        screenHas(tmux.screen(), "Out\u25021\u250221 Dec 26\u250209:13:05\u2502Heinz Weber"));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailOut] 21 Dec 26 09:13:05 Heinz Weber"));
    EXPECT_TRUE(screenHas(tmux.screen(), "0017002D.PKT transmit successful"));

    // The program runs in the site's directory: the name typed stays short however long
    // the temporary directory's path is.
    const fs::path saved = site.dir / "call.txt";
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Save entry to file"));
    tmux.type("call.txt");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Saved as"));
    tmux.sendKeys({"Enter"});
    const std::string text = DemoSite::read(saved);
    EXPECT_EQ(text.substr(0, 55), "+ 09:13:05  Serial: CONNECT 33600/ARQ/V34/LAPM/V42BIS\r\n");
    EXPECT_NE(text.find("+ 09:13:20  Hang up the line\r\n"), std::string::npos);

    tmux.sendKeys({"Escape"});  // the entry closes and the list comes back
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("logfiles at a glance"));
    tmux.sendKeys({"C-F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    EXPECT_TRUE(screenHas(tmux.screen(), "Michael Koch"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("logfiles at a glance"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Heinz Weber made the demo site's second, tenth and thirteenth call; each find is checked
// by opening the call the focus went to.
TEST_F(OnTheDemoSite, LogListFindsACallerAndCtrlLTheNextCall) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    EXPECT_TRUE(tmux.waitForText("Ctrl+F Find  Ctrl+L Find next"));
    tmux.sendKeys({"C-f"});
    ASSERT_TRUE(tmux.waitForText("Text to find :"));
    tmux.type("heinz WEBER");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("Text to find :"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailOut] 21 Dec 26 09:13:05 Heinz Weber"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"C-l", "Enter"});
    ASSERT_TRUE(tmux.waitForText("[MailIn] 22 Dec 26 06:10:22 Heinz Weber"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"C-l", "Enter"});
    ASSERT_TRUE(tmux.waitForText("[BBSCall] 22 Dec 26 13:58:02 Heinz Weber"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("logfiles at a glance"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

TEST_F(OnTheDemoSite, BusyPerHourShowsTheChartOfTheLineAndEscClosesIt) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"C-F10"});
    ASSERT_TRUE(tmux.waitForText("Busy per hour"));
    tmux.sendKeys({"Enter"});  // node 1, the box's first offer
    ASSERT_TRUE(tmux.waitForText("Busy per Hour (Node 1)"));
    // Line 1 is busiest at 20 o'clock, 70% of the hour.
    EXPECT_TRUE(screenHas(tmux.screen(), "Max \u252c\u2500 70% \u2500"))
        << TmuxSession::joined(tmux.screen());
    EXPECT_TRUE(screenHas(tmux.screen(), "  0 \u2534\u2500\u2500"));
    EXPECT_TRUE(screenHas(tmux.screen(), "      00 01 02 03"));
    EXPECT_TRUE(screenHas(tmux.screen(), "\u2588\u2588"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Busy per Hour (Node 1)"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// The live line watcher on the demo site: line 1's mailer screen, a mailer command,
// and a caller appearing on a line without mailer files.
TEST_F(OnTheDemoSite, WatchLineShowsTheMailerScreenSendsCommandsAndFollowsACaller) {
    ASSERT_TRUE(viewerUp(tmux));

    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"Enter"});  // line 1, the box's first offer
    ASSERT_TRUE(tmux.waitForText("Multiline Viewer (Node 1)"));
    ASSERT_TRUE(tmux.waitForText("McMail 1.00 - Line 1"));
    tmux.sendKeys({"C-s"});
    const fs::path scan = site.root / "mcmail/sema/MCMSCAN.1";
    const auto deadline = TmuxSession::Clock::now() + TmuxSession::kWait;
    while (!fs::exists(scan) && TmuxSession::Clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(scan));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Multiline Viewer (Node 1)"));

    // Line 5 has no mailer files: a caller shows once the BBS writes its flag and record.
    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"BSpace"});
    tmux.type("5");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Multiline Viewer (Node 5)"));
    linewatch::UserOnRecord caller;
    caller.name = "Gustav Gans";
    caller.line = 5;
    caller.city = "Entenhausen";
    const auto record = caller.encode();
    {
        std::fstream userOn(site.root / "c/RA/USERON.BBS",
                            std::ios::binary | std::ios::in | std::ios::out);
        userOn.seekp(4 * 214);
        userOn.write(reinterpret_cast<const char*>(record.data()),
                     static_cast<std::streamsize>(record.size()));
    }
    std::ofstream(site.root / "c/RA/SEM/RABUSY.5").flush();
    EXPECT_TRUE(tmux.waitForText("Gustav Gans"));
    fs::remove(site.root / "c/RA/SEM/RABUSY.5");
    EXPECT_TRUE(tmux.waitForTextGone("Gustav Gans"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Multiline Viewer (Node 5)"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// The Outbound Manager on the demo site: its zones, a zone's files, a mark and the
// deletion of the marked file; the mailer sees it open in the fake node's record.
TEST_F(OnTheDemoSite, OutboundManagerListsTheZonesAndDeletesAMarkedFile) {
    ASSERT_TRUE(viewerUp(tmux));
    const fs::path marker = site.root / "out/099007f8.-02";
    ASSERT_TRUE(fs::exists(marker));

    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound Manager"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Outbound 1"));
    EXPECT_TRUE(screenHas(tmux.screen(), "Outbound 2"));
    EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("[LOGLENS] Outboundmanager"));

    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:2448/2010.0"));
    EXPECT_TRUE(screenHas(tmux.screen(), " 2:2448/2020.0      FReq        0b"));
    tmux.sendKeys({"End", "DC"});
    ASSERT_TRUE(tmux.waitForText("*2:2448/2040.0      Try:02      0b"));
    tmux.sendKeys({"C-DC"});
    ASSERT_TRUE(tmux.waitForText("Delete all marked files ?"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("2:2448/2040.0"));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(fs::exists(site.root / "out/099007e4.REQ"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));
    EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord("[LOGLENS]"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Moves the focus of the Outbound Manager's list from ".." down to the row holding text.
bool focusRow(TmuxSession& tmux, const std::string& text) {
    const std::vector<std::string> rows = tmux.screen();
    const ScreenPos top = findOnScreen(rows, "\u2502  ..");
    const ScreenPos row = findOnScreen(rows, text);
    if (!top.found() || !row.found() || row.y < top.y) return false;
    tmux.sendKeys({"Home"});
    for (int i = top.y; i < row.y; ++i)
        tmux.sendKeys({"Down"});
    return true;
}

TEST_F(OnTheDemoSite, OutboundManagerChangesAFlavourAndMovesAPacketToAnotherNode) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound 2"));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:2448/2020.0      Pkt  N"));

    // Normal to Hold: one row down in the flavours.
    ASSERT_TRUE(focusRow(tmux, " 2:2448/2020.0      Pkt  N"));
    tmux.sendKeys({"M-c"});
    ASSERT_TRUE(tmux.waitForText("Poll Node"));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:2448/2020.0      Pkt  H"));
    EXPECT_TRUE(fs::exists(site.root / "out/099007e4.HUT"));
    EXPECT_FALSE(fs::exists(site.root / "out/099007e4.OUT"));

    // The crash packet to a node of the nodelist, confirmed in its Node Info.
    ASSERT_TRUE(focusRow(tmux, " 2:2448/2010.0      Pkt  C"));
    tmux.sendKeys({"M-r"});
    ASSERT_TRUE(tmux.waitForText("Node input"));
    tmux.type("2:240/5832");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Wagner's Mailbox"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2:240/5832.0       Pkt  C"));
    EXPECT_TRUE(fs::exists(site.root / "out/00f016c8.CUT"));
    EXPECT_FALSE(fs::exists(site.root / "out/099007da.CUT"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

// Alt+P in line 1's window makes a crash poll, which the Outbound Manager then lists.
TEST_F(OnTheDemoSite, PollFromALineWindowShowsUpInTheOutboundManager) {
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"M-F10"});
    ASSERT_TRUE(tmux.waitForText("Multiline Watcher"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone("Multiline Watcher"));

    tmux.sendKeys({"M-p"});
    ASSERT_TRUE(tmux.waitForText("Node input"));
    tmux.type("2:240/5840");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Ruhr Point"));
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Poll Node"));
    tmux.sendKeys({"Down", "Enter"});  // Crash
    ASSERT_TRUE(tmux.waitForTextGone("Poll Node"));
    EXPECT_TRUE(fs::exists(site.root / "out/00f016d0.clo"));  // in the case of "out"

    tmux.sendKeys({"M-o"});
    ASSERT_TRUE(tmux.waitForText("Outbound 2"));
    tmux.sendKeys({"Down", "Enter"});
    EXPECT_TRUE(tmux.waitForText(" 2:240/5840.0       Att  C      0b"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Outbound Manager"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

TEST(EndToEnd, EntryDialogScrollsAgainAfterTheSaveBoxIsCancelled) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    // A call longer than the entry dialog, so that PgDn has somewhere to go.
    const fs::path log = site.root / "log/MCM1.LOG";
    std::string text = DemoSite::read(log);
    const size_t at = text.find("+ 09:13:14  0017002D.PKT transmit successful");
    ASSERT_NE(at, std::string::npos);
    std::string padding;
    for (int i = 10; i < 40; ++i)
        padding += "  09:13:12  Padding line " + std::to_string(i) + "\r\n";
    text.insert(at, padding);
    std::ofstream(log, std::ios::binary | std::ios::trunc) << text;

    TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
    ASSERT_TRUE(viewerUp(tmux));
    tmux.sendKeys({"F3"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance", kStartWait));
    tmux.sendKeys({"Down", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Serial: CONNECT 33600"));
    EXPECT_FALSE(screenHas(tmux.screen(), "Padding line 30"));

    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Save entry to file"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("Save entry to file"));
    tmux.sendKeys({"PgDn"});
    EXPECT_TRUE(tmux.waitForText("Padding line 30"));
    EXPECT_FALSE(screenHas(tmux.screen(), "Serial: CONNECT 33600"));

    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("logfiles at a glance"));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("logfiles at a glance"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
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

// `sh -c script program`: the program as $0, so that script can redirect it.
std::vector<std::string> redirected(const std::string& program, const std::string& redirections) {
    return {"sh", "-c", "exec \"$0\" " + redirections, program};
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

// The ≡ menu's second item.
void openDosShell(TmuxSession& tmux) {
    tmux.sendKeys({"F10"});
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("DOS shell"));
    tmux.sendKeys({"Down", "Enter"});
}

TEST(EndToEnd, TheDosShellRunsOnTheTerminalWhenTheStandardFilesAreRedirected) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    const fs::path typed = site.dir / "typed.txt";
    const fs::path script = site.dir / "shell.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                             "echo 'shell output on the screen'\n"
                             "echo 'shell errors on the screen' >&2\n"
                             "read line\n"
                             "echo \"$line\" > '"
                          << typed.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    site.env["COMSPEC"] = script.string();
    TmuxSession tmux(site.dir.path(), redirected(site.program(), "</dev/null >out.txt 2>err.txt"),
                     site.env);
    ASSERT_TRUE(viewerUp(tmux));
    openDosShell(tmux);
    ASSERT_TRUE(tmux.waitForText("shell errors on the screen"));
    const std::vector<std::string> rows = tmux.screen();
    EXPECT_TRUE(screenHas(rows, "Type EXIT to return...")) << TmuxSession::joined(rows);
    EXPECT_TRUE(screenHas(rows, "shell output on the screen")) << TmuxSession::joined(rows);
    tmux.type("typed in the shell");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Viewer"));
    EXPECT_EQ(DemoSite::read(typed), "typed in the shell\n");
    tmux.sendKeys({"M-x"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(DemoSite::read(site.dir / "out.txt"), "");
    EXPECT_EQ(DemoSite::read(site.dir / "err.txt"), "");
}

// Ended and gone, or ended and not yet reaped by whoever adopted it.
bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const size_t paren = text.rfind(')');
    return paren == std::string::npos || text.compare(paren, 3, ") Z") == 0;
}

bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = TmuxSession::Clock::now() + timeout;
    while (!processEnded(pid)) {
        if (TmuxSession::Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(40ms);
    }
    return true;
}

TEST(EndToEnd, TheTerminalClosingUnderTheDosShellEndsTheMonitorNormally) {
    SKIP_WITHOUT_TMUX();
    DemoSite site;
    site.addConfigLine("AUTOFAKE");
    // An interactive shell takes the terminal's foreground, so the hang-up
    // signal goes to it and not to the monitor.
    site.env["COMSPEC"] = "/bin/sh";
    TmuxSession tmux(site.dir.path(), {site.program()}, site.env);
    ASSERT_TRUE(viewerUp(tmux));
    const std::optional<pid_t> pid = tmux.programPid();
    ASSERT_TRUE(pid);
    ASSERT_TRUE(site.semaphore("RABUSY.4"));
    openDosShell(tmux);
    ASSERT_TRUE(tmux.waitForText("Type EXIT to return..."));
    tmux.hangUp();
    const bool ended = waitForProcessEnd(*pid, kStartWait);
    if (!ended) ::kill(*pid, SIGKILL);  // an orphan left spinning
    ASSERT_TRUE(ended) << "the monitor outlived its terminal";
    EXPECT_FALSE(site.semaphore("RABUSY.4"));
    EXPECT_FALSE(site.semaphore("USERDOES.4"));
    EXPECT_FALSE(fs::exists(site.root / "mcmail/MCMAIL4.SCR"));
    EXPECT_EQ(site.fakeNodeRecord(), mcMailIntRecord(""));
    EXPECT_EQ(DemoSite::read(site.root / "c/RA/USERON.BBS").substr(3 * 214, 214),
              std::string(214, '\0'));
}

}  // namespace
}  // namespace e2e
