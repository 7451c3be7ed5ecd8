#pragma once
// What the runs of the real programs in tmux share: the waits, the checks that the
// terminal is taken and given back, and the generated demo site.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tmuxsession.h"

namespace e2e {

// Start-up under the sanitizers on a busy CI machine can take a while.
inline constexpr std::chrono::milliseconds kStartWait{8000};

// Ends the test as skipped where tmux is missing; a macro, because GTEST_SKIP returns
// only from the function it stands in.
#define SKIP_WITHOUT_TMUX() \
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed"

std::string rowOf(const std::vector<std::string>& rows, size_t y);

// The screen column (0-based) of the last character that is not a blank; the
// rows come as UTF-8, so continuation bytes take no column.
int lastColumn(const std::string& row);

// After the program ended: exit code 0, the normal screen with what the shell
// printed before the program, mouse reporting off, the cursor shown, and the
// same terminal modes as before (cooked: icanon, echo).
void expectTerminalGivenBack(TmuxSession& tmux);

// Esc closes the list of calls in front, Alt+X ends the program: the terminal is given back.
void closeListAndQuit(TmuxSession& tmux);

// While the program runs it has the alternate screen and the mouse.
void expectTerminalTaken(TmuxSession& tmux);

// `sh -c script program`: the program as $0, so that script can redirect it.
std::vector<std::string> redirected(const std::string& program, const std::string& redirections);

// The monitor's first screen on the demo site: the session runs and the call list is up.
::testing::AssertionResult viewerUp(TmuxSession& tmux);

// The demo site written by the generator, the program copied into it.
struct DemoSite {
    TempDir dir;
    std::filesystem::path root = dir / "site";
    std::map<std::string, std::string> env;

    DemoSite();
    std::string program() const { return (root / "bin/loglens").string(); }
    void addConfigLine(const std::string& line) const;
    static std::string read(const std::filesystem::path& file);
    // The fake node (line 4) in the mailer's interface file.
    std::string fakeNodeRecord() const;
    bool semaphore(const std::string& name) const;
};

// The monitor started in tmux on a fresh demo site.
class OnTheDemoSite : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_TMUX(); }

    DemoSite site;
    TmuxSession tmux{site.dir.path(), {site.program()}, site.env};
};

}  // namespace e2e
