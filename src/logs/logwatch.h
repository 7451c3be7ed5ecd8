#pragma once
// Whether the logs changed since they were last looked at. The one place that asks, so
// that a notice from the system can take the place of looking.

#include <optional>
#include <string>
#include <vector>

#include "logs/analysis.h"
#include "platform/filesystem.h"

namespace logs {

class LogChangeWatch {
  public:
    // The logs of nodes 1..maxNodes of every format, as they are now.
    LogChangeWatch(const FormatLogNames& logNames, int maxNodes);

    // Whether any log is not as at the last call (or the construction): other bytes (size,
    // modification time), another file under its name, there where it was missing or the
    // reverse. One status of the system per log: of the log, or of its directory while
    // the log is missing.
    bool changed();

  private:
    struct Log {
        std::string name;                             // as configured
        std::string spelled;                          // as found on disk, any case
        std::optional<platform::FileStat> file;       // none: missing
        std::optional<platform::FileStat> directory;  // while missing
    };
    // Looks at the log again; whether it changed.
    static bool lookAgain(Log& log);
    static void find(Log& log);

    std::vector<Log> logs_;
};

}  // namespace logs
