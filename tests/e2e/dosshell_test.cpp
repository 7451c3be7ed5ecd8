// The DOS shell from the monitor: on the terminal even when the standard files are
// redirected, and a terminal that closes under it.

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "e2e_fixture.h"
#include "support/mcmailint_record.h"
#include "support/screen.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The ≡ menu's second item.
void openDosShell(TmuxSession& tmux) {
    // F10 only lights the menu bar and Enter drops the box. Down is held back until the box is on
    // the screen, so that it moves within the box.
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
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before anything runs it.
    std::ofstream(script) << "#!/bin/sh\n"
                             "echo 'shell output on the screen'\n"
                             "echo 'shell errors on the screen' >&2\n"
                             "read line\n"
                             "echo \"$line\" > '"
                          << typed.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    // Replaces the /bin/true that DemoSite sets, and has to happen before the TmuxSession below is
    // given the environment.
    site.env["COMSPEC"] = script.string();
    TmuxSession tmux(site.dir.path(), redirected(site.program(), "</dev/null >out.txt 2>err.txt"),
                     site.env);
    ASSERT_TRUE(viewerUp(tmux));
    openDosShell(tmux);
    // The script writes its stderr line last, so once that shows, the stdout line is out too and a
    // single screen serves both checks.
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
    // A process that is gone has no stat file, so the read fails and counts as ended.
    if (!std::getline(stat, text)) return true;
    // The state letter follows the command name's closing parenthesis. The name may hold
    // parentheses itself, so the last one counts: in "123 (sh) Z 1" it is at 7, and the three
    // characters from there are ") Z", a zombie.
    const size_t paren = text.rfind(')');
    return paren == std::string::npos || text.compare(paren, 3, ") Z") == 0;
}

bool waitForProcessEnd(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = TmuxSession::Clock::now() + timeout;
    // The process is looked at before the clock, so one that has already ended gives true even
    // with a timeout of zero.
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
    // The flag must be there first, or its absence at the end would prove nothing.
    ASSERT_TRUE(site.semaphore("RABUSY.4"));
    openDosShell(tmux);
    ASSERT_TRUE(tmux.waitForText("Type EXIT to return..."));
    tmux.hangUp();
    const bool ended = waitForProcessEnd(*pid, kStartWait);
    // Must come before the assertion, which leaves the test on failure and would let the process
    // run on.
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
