/*
 * Runs a program in a private tmux server and drives it by starting the tmux client anew for each
 * operation, through runProgram. The constructor hands the pane a shell script that leaves small
 * files in the work directory: the pid, the exit code and the terminal modes before and after.
 * Keys and pasted text go in by tmux commands, and the screen comes back as captured text. The
 * waiting methods poll either that text or those files until a deadline, so a test should wait for
 * each effect before it relies on it.
 */
#include "tmuxsession.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kPollInterval{40};

// A word for sh, quoted so that nothing in it is special.
std::string shellQuote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        // A single quote cannot stand inside single quotes, so it closes the string, adds an
        // escaped quote and opens a new one: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string uniqueName(const char* prefix) {
    // The pid and two random numbers keep test processes running side by side on separate servers.
    std::random_device random;
    std::ostringstream name;
    name << prefix << ::getpid() << '-' << std::hex << random() << random();
    return name.str();
}

}  // namespace

int runProgram(const std::vector<std::string>& argv, std::string* output) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the dup2 copies on 1 and 2
    // lack the flag and survive.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        // End of file comes only when the last write end is closed, which is why the parent has
        // closed its own. Reading before waitpid also matters: a child with more output than the
        // pipe holds would block and never exit.
        for (;;) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(pipeFds[0]);
    if (output) *output = text;
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child ended by a signal gives -1, the same as one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool tmuxAvailable() {
    std::string version;
    return runProgram({"tmux", "-V"}, &version) == 0 && version.rfind("tmux", 0) == 0;
}

TmuxSession::TmuxSession(const fs::path& workDir, const std::vector<std::string>& command,
                         const std::map<std::string, std::string>& environment)
    : dir_(workDir), socket_(uniqueName("loglens-e2e-")) {
    // The caller's variables follow on the same export line, so a TERM=vt100 among them overrides
    // the default. Only values are quoted; names must be valid shell names.
    std::string exports = "export TERM=tmux-256color LC_ALL=C.UTF-8";
    for (const auto& [name, value] : environment)
        exports += " " + name + "=" + shellQuote(value);
    // Already quoted for one shell. Inside the sh -c text it is quoted once more, because both the
    // pane's shell and the inner sh parse it.
    const std::string d = shellQuote(dir_.string());
    // The program takes over the pid of a shell that has written it down.
    std::string program = "sh -c " +
                          shellQuote("echo $$ > " + d + "/pid.part && mv " + d + "/pid.part " + d +
                                     "/pid && exec \"$@\"") +
                          " sh";
    // The "sh" before these words becomes $0 of the inner shell, so "$@" expands to exactly the
    // command and its arguments.
    for (const std::string& word : command)
        program += " " + shellQuote(word);
    // The exit code is written under another name first, so that the file only
    // appears when it is complete. The shell then stays, so the screen can be read.
    const std::string script = "cd " + d + " || exit 99\n" + exports + "\n" + "stty -g > " + d +
                               "/stty.before\n" + "echo '" + kBeforeMarker + "'\n" + program +
                               "\n" + "echo $? > " + d + "/rc.part && mv " + d + "/rc.part " + d +
                               "/rc\n" + "stty -g > " + d + "/stty.after\n" + "stty -a\n" +
                               "echo '" + kDoneMarker + "'\n" + "exec sleep 600\n";
    std::string output;
    if (tmux({"new-session", "-d", "-x", "80", "-y", "25", "sh", "-c", script}, &output) != 0) {
        startError_ = "tmux new-session failed: " + output;
        return;
    }
    started_ = true;
    // Asked for now because the destructor needs the path after the server, which alone can tell
    // it, is gone.
    socketPath_ = paneFormat("#{socket_path}");
}

TmuxSession::~TmuxSession() {
    hangUp();
    // The server leaves its socket behind.
    if (!socketPath_.empty() && socketPath_.find(socket_) != std::string::npos) {
        // runProgram mixes error output into the text, so socketPath_ could hold a message; the
        // test for this session's socket name keeps anything else from being removed.
        std::error_code ignored;
        fs::remove(socketPath_, ignored);
    }
}

void TmuxSession::hangUp() {
    // The result is ignored: after a hangUp in the test, the destructor's second call finds no
    // server.
    tmux({"kill-server"});
}

int TmuxSession::tmux(std::vector<std::string> args, std::string* output) {
    std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, output);
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "0"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
}

void TmuxSession::type(const std::string& text) {
    // With -l tmux does not look up key names: "Enter" arrives as five letters, whereas sendKeys
    // would press the key.
    tmux({"send-keys", "-t", "0", "-l", text});
}

void TmuxSession::paste(const std::string& text) {
    tmux({"set-buffer", "-b", "e2e", "--", text});
    // -p brackets the text only if the program asked for it, -r keeps line feeds from turning into
    // carriage returns, and -d drops the buffer afterwards.
    tmux({"paste-buffer", "-p", "-d", "-r", "-b", "e2e", "-t", "0"});
}

void TmuxSession::sendBytes(const std::string& bytes) {
    std::vector<std::string> args = {"send-keys", "-t", "0", "-H"};
    // Unsigned, so that a byte from 0x80 up is not sign-extended and still gives two digits.
    // Escape becomes "1b".
    for (unsigned char c : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        args.emplace_back(hex);
    }
    tmux(args);
}

void TmuxSession::resize(int columns, int rows) {
    tmux({"resize-window", "-t", "0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::screen(bool withAttributes) {
    std::string text;
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "0"};
    if (withAttributes) args.push_back("-e");
    // A failed capture yields no rows rather than an error.
    if (tmux(args, &text) != 0) return {};
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

std::string TmuxSession::joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

std::string TmuxSession::paneFormat(const std::string& format) {
    std::string text;
    tmux({"display-message", "-p", "-t", "0", format}, &text);
    // tmux ends the answer with a newline, which would spoil comparisons such as with "0".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

::testing::AssertionResult TmuxSession::awaitScreen(
    const std::function<bool(const std::vector<std::string>&)>& test,
    std::chrono::milliseconds timeout, bool withAttributes, const std::string& awaited) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::vector<std::string> rows = screen(withAttributes);
        // The test comes before the deadline check, so it runs at least once even with a zero
        // timeout, and a failure shows the very rows that were rejected.
        if (test(rows)) return ::testing::AssertionSuccess();
        if (Clock::now() >= deadline)
            return ::testing::AssertionFailure()
                   << awaited << " within " << timeout.count() << " ms; the screen:\n"
                   << joined(rows);
        std::this_thread::sleep_for(kPollInterval);
    }
}

::testing::AssertionResult TmuxSession::waitFor(
    const std::function<bool(const std::vector<std::string>&)>& test,
    std::chrono::milliseconds timeout, bool withAttributes) {
    return awaitScreen(test, timeout, withAttributes, "the awaited screen did not come");
}

::testing::AssertionResult TmuxSession::waitForText(const std::string& text,
                                                    std::chrono::milliseconds timeout) {
    return awaitScreen(
        [&](const std::vector<std::string>& rows) {
            // Rows are joined with line feeds, so text wrapped at the pane's edge is not found.
            return joined(rows).find(text) != std::string::npos;
        },
        timeout, false, "\"" + text + "\" did not show");
}

::testing::AssertionResult TmuxSession::waitForTextGone(const std::string& text,
                                                        std::chrono::milliseconds timeout) {
    return awaitScreen(
        [&](const std::vector<std::string>& rows) {
            return joined(rows).find(text) == std::string::npos;
        },
        timeout, false, "\"" + text + "\" did not go away");
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const fs::path rc = dir_ / "rc";
    for (;;) {
        std::error_code ignored;
        if (fs::exists(rc, ignored)) {
            const std::string text = readFile(rc);
            char* end = nullptr;
            const long code = std::strtol(text.c_str(), &end, 10);
            // The shell reports death by a signal as 128 plus its number, so SIGTERM gives 143. A
            // file without a number gives -1.
            if (end != text.c_str()) return static_cast<int>(code);
            return -1;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<pid_t> TmuxSession::programPid(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::error_code ignored;
        if (fs::exists(dir_ / "pid", ignored)) {
            const long pid = std::strtol(readFile(dir_ / "pid").c_str(), nullptr, 10);
            // Unreadable text parses as 0, and kill with 0 would signal the test's own process
            // group.
            if (pid > 0) return static_cast<pid_t>(pid);
            return std::nullopt;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

::testing::AssertionResult TmuxSession::waitForShellDone(std::chrono::milliseconds timeout) {
    // The marker is printed last, so once it shows, stty.after is complete; the exit code alone
    // appears before that file is written.
    return waitForText(kDoneMarker, timeout);
}

std::string TmuxSession::sttyBefore() const {
    return readFile(dir_ / "stty.before");
}

std::string TmuxSession::sttyAfter() const {
    return readFile(dir_ / "stty.after");
}

}  // namespace e2e
