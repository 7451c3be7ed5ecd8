#pragma once
// A program running in a real terminal: a private tmux server (its own socket,
// no user configuration) with one 80x25 pane. The pane's shell records the
// program's exit code and the terminal modes before and after it, so a test can
// check that the terminal was given back.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Runs a program (searched in PATH) without a shell; its output (stdout and
// stderr) goes to output. Returns the exit status, -1 when it could not run.
int runProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

bool tmuxAvailable();

class TmuxSession {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kWait{6000};

    // The pane runs `program args...` in workDir with TERM=tmux-256color,
    // LC_ALL=C.UTF-8 and the extra environment; the files of the run go to workDir.
    TmuxSession(const std::filesystem::path& workDir, const std::vector<std::string>& command,
                const std::map<std::string, std::string>& environment = {});
    // Kills the server and everything in it.
    ~TmuxSession();
    // The same while the test goes on: the terminal hangs up under the program.
    void hangUp();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }
    const std::string& startError() const { return startError_; }

    // tmux key names ("F10", "M-x", "Enter", "Escape") ...
    void sendKeys(const std::vector<std::string>& keys);
    // ... or literal text.
    void type(const std::string& text);
    // Text as the terminal pastes it: bracketed when the program asked for that.
    void paste(const std::string& text);
    // Bytes as the terminal sends them (a mouse report, say); ASCII only.
    void sendBytes(const std::string& bytes);

    // The terminal changes size under the program, as a user resizing the window.
    void resize(int columns, int rows);

    // The pane's rows as text, or with their colours as escape sequences.
    std::vector<std::string> screen(bool withAttributes = false);
    static std::string joined(const std::vector<std::string>& rows);
    // A tmux format of the pane ("#{alternate_on}").
    std::string paneFormat(const std::string& format);

    // Polls the screen until the test holds or the time is up. A failure says what did
    // not come and holds the last screen, so that an assertion shows it.
    ::testing::AssertionResult waitFor(
        const std::function<bool(const std::vector<std::string>&)>& test,
        std::chrono::milliseconds timeout = kWait, bool withAttributes = false);
    ::testing::AssertionResult waitForText(const std::string& text,
                                           std::chrono::milliseconds timeout = kWait);
    ::testing::AssertionResult waitForTextGone(const std::string& text,
                                               std::chrono::milliseconds timeout = kWait);

    // The program's exit code once it has ended (nullopt when it does not end in time).
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = kWait);
    // The program's process id (it is the pane shell's child).
    std::optional<pid_t> programPid(std::chrono::milliseconds timeout = kWait);
    // After the exit: the shell has printed `stty -a` and the end marker.
    ::testing::AssertionResult waitForShellDone(std::chrono::milliseconds timeout = kWait);
    // Terminal modes (stty -g) before the program started and after it ended.
    std::string sttyBefore() const;
    std::string sttyAfter() const;

    // Printed by the pane's shell before the program starts and after `stty -a`.
    static constexpr const char* kBeforeMarker = "e2e: terminal before the program";
    static constexpr const char* kDoneMarker = "e2e: shell done";

  private:
    int tmux(std::vector<std::string> args, std::string* output = nullptr);
    ::testing::AssertionResult awaitScreen(
        const std::function<bool(const std::vector<std::string>&)>& test,
        std::chrono::milliseconds timeout, bool withAttributes, const std::string& awaited);

    std::filesystem::path dir_;
    std::string socket_;
    std::string socketPath_;
    bool started_ = false;
    std::string startError_;
};

}  // namespace e2e
