#pragma once
// Process-level services: environment, own location, memory figure, processors, child
// programs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<std::string> getEnv(const std::string& name);
// Directory of the running program file (from /proc/self/exe), ending in "/".
std::string programDirectory();
// MemAvailable of /proc/meminfo in bytes, 0 when unknown.
uint64_t availableMemory();
// The processors this process may run on (its affinity, so taskset counts), at least 1.
unsigned usableProcessors();
// Gives the memory that the allocator holds free back to the system: after a burst of
// work on many threads (an analysis) their heaps would otherwise keep it resident.
void releaseFreedMemory();
// uname's sysname, e.g. "Linux".
std::string systemName();

// The command processor: COMSPEC when set, else SHELL, else /bin/sh.
std::string commandProcessor();
// Runs the command processor and waits for it: interactively for an empty
// command, else with "-c" and the command as one argument. It runs on the
// controlling terminal (standard input, output and error), where notice is
// written first; without one, on the program's standard files. SIGINT and
// SIGQUIT are ignored while waiting. Returns the exit status (128 + the
// signal when a signal ended it), -1 when it could not run.
int runCommandProcessor(const std::string& command, std::string_view notice = {});

// A file name quoted for the POSIX shell (single quotes).
std::string shellQuote(const std::string& text);

}  // namespace platform
