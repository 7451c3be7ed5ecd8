/*
 * Runs the site generator for each DemoSite, takes the program's environment from its output, and
 * checks the terminal around a run in tmux. A test adjusts the site and its environment first,
 * then starts a TmuxSession with them and waits in viewerUp. At the end expectTerminalGivenBack
 * waits for the exit code, then for the shell's closing output, and only then compares screen and
 * terminal modes.
 */
#include "e2e_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "support/screen.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string w; in >> w;)
        result.push_back(w);
    return result;
}

}  // namespace

// A row beyond the screen reads as empty, so a wait condition simply does not match while the
// screen has fewer rows.
std::string rowOf(const std::vector<std::string>& rows, size_t y) {
    return y < rows.size() ? rows[y] : std::string();
}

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

void closeListAndQuit(TmuxSession& tmux) {
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForTextGone("logfiles at a glance"));
    tmux.sendKeys({"M-x"});
    expectTerminalGivenBack(tmux);
}

void expectTerminalGivenBack(TmuxSession& tmux) {
    const std::optional<int> rc = tmux.waitForExit();
    ASSERT_TRUE(rc.has_value()) << "the program did not end\n"
                                << TmuxSession::joined(tmux.screen());
    EXPECT_EQ(*rc, 0) << TmuxSession::joined(tmux.screen());
    // The shell prints the modes after the program has ended, so the screen and sttyAfter are read
    // only once it is done.
    ASSERT_TRUE(tmux.waitForShellDone());

    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.paneFormat("#{mouse_any_flag}"), "0");
    EXPECT_EQ(tmux.paneFormat("#{cursor_flag}"), "1");
    const std::vector<std::string> rows = tmux.screen();
    EXPECT_TRUE(screenHas(rows, TmuxSession::kBeforeMarker)) << TmuxSession::joined(rows);

    // Without this, two empty readings would pass as equal.
    EXPECT_FALSE(tmux.sttyBefore().empty());
    EXPECT_EQ(tmux.sttyAfter(), tmux.sttyBefore());
    // Compared as whole words, because stty shows a mode that is off with a minus: a search for
    // "echo" within the text would also find "-echo".
    const std::vector<std::string> modes = words(TmuxSession::joined(rows));
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon"})
        EXPECT_NE(std::find(modes.begin(), modes.end(), mode), modes.end()) << mode << " is off";
}

void expectTerminalTaken(TmuxSession& tmux) {
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.paneFormat("#{mouse_any_flag}"), "1");
}

std::vector<std::string> redirected(const std::string& program, const std::string& redirections) {
    // With sh -c the argument after the script becomes $0, and the quotes keep a path with blanks
    // whole. exec puts the program in the shell's place, under the same process id.
    return {"sh", "-c", "exec \"$0\" " + redirections, program};
}

::testing::AssertionResult viewerUp(TmuxSession& tmux) {
    if (!tmux.started()) return ::testing::AssertionFailure() << tmux.startError();
    return tmux.waitForText("Viewer", kStartWait);
}

DemoSite::DemoSite() {
    std::string output;
    const int rc = runProgram({DEMOSITE_BIN, root.string(), LOGLENS_BIN}, &output);
    EXPECT_EQ(rc, 0) << output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Split at the first '=', so a value may hold more of them: "A=b=c" gives A the value
        // "b=c". Lines without one are skipped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // Set after the loop, so these win over values the generator printed.
    env["SHELL"] = "/bin/true";
    env["COMSPEC"] = "/bin/true";
}

void DemoSite::addConfigLine(const std::string& line) const {
    std::ofstream(root / "bin/LOGLENS.CFG", std::ios::app) << line << "\r\n";
}

std::string DemoSite::read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string DemoSite::fakeNodeRecord() const {
    return read(root / "mcmail/MCMAIL.INT").substr(3 * 40, 40);
}

bool DemoSite::semaphore(const std::string& name) const {
    return fs::exists(root / "c/RA/SEM" / name);
}

}  // namespace e2e
