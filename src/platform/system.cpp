/*
 * Asks the system about this process and its machine, and runs the user's shell as a child. The
 * queries keep no state between calls, and where the system gives no answer they return a
 * fallback, such as "./" for the program's directory or 0 for the memory. runCommandProcessor
 * builds its arguments and the report pipe before it forks; the parent then waits first for word
 * of the exec and after that for the child's end.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <thread>
#include <vector>

#include "platform/descriptor.h"
#include "platform/filesystem.h"
#include "platform/sysinfo.h"
#include "platform/terminal.h"

namespace platform {

std::optional<std::string> getEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string programDirectory() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts a long path without an error, so a result that fills
    // all 4096 bytes counts as cut and falls back.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return "./";
    return directoryOf(std::string_view(buffer.data(), static_cast<size_t>(n)));
}

uint64_t availableMemory() {
    const Reading<MemoryFigures> memory = readMemory();
    return memory.value ? memory.value->available : 0;
}

unsigned usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

void releaseFreedMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

std::string systemName() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return u.sysname;
}

std::string commandProcessor() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "/bin/sh";
}

int runCommandProcessor(const std::string& command, std::string_view notice) {
    const std::string processor = commandProcessor();
    std::string dashC = "-c";
    std::string text = command;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(processor.c_str()));
    if (!command.empty()) {
        argv.push_back(dashC.data());
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;

    // Children run on the terminal the user looks at, also when our standard
    // files are redirected; without a terminal they get the standard files.
    const int tty = ::open(kTerminalPath, O_RDWR | O_NOCTTY | O_CLOEXEC);
    writeAll(tty >= 0 ? tty : STDOUT_FILENO, notice);

    // The terminal sends Ctrl+C to its whole foreground process group, so without this it could
    // end the program along with the child. The old actions are kept to be put back.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);

    // Ignored signals stay ignored across fork and exec, which is why the child sets both back to
    // default before execvp. A failed fork gives -1, skips both pid branches and leaves result at
    // -1.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGQUIT, SIG_DFL);
        ::close(report[0]);
        if (tty >= 0) {
            for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
                if (tty == fd)
                    ::fcntl(fd, F_SETFD, 0);  // dup2 onto itself would keep close-on-exec
                else
                    ::dup2(tty, fd);
            }
        }
        ::execvp(argv[0], argv.data());
        const int err = errno;
        [[maybe_unused]] ssize_t w = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    if (tty >= 0) ::close(tty);
    int result = -1;
    if (pid > 0) {
        int err = 0;
        ssize_t n;
        // Gets 0 bytes once the exec has closed the child's end, or the errno of a failed one. The
        // parent must have closed its own write end by now, or this read would never see the end.
        do {
            n = ::read(report[0], &err, sizeof err);
        } while (n < 0 && errno == EINTR);
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (n <= 0 && waited == pid) {
            if (WIFEXITED(status)) {
                result = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                // SIGTERM, signal 15, gives 143.
                result = 128 + WTERMSIG(status);  // as the shells report it
            }
        }
    }
    ::close(report[0]);
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
        // added and the quoting opened again: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

}  // namespace platform
