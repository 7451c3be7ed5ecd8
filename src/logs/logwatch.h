#pragma once
// Whether the logs changed since they were last looked at. The one place that asks, so
// that a notice from the system can take the place of looking.

#include <optional>
#include <string>
#include <vector>

#include "logs/analysis.h"
#include "platform/changewatch.h"
#include "platform/filesystem.h"

namespace logs {

class LogChangeWatch {
  public:
    // The logs of lines up to maxNodes of every format, as they are now; of a format of
    // patterns the files each pattern matches.
    LogChangeWatch(const FormatLogNames& logNames, int maxNodes);

    // Whether any log is not as at the last call (or the construction): other bytes (size,
    // modification time), another file under its name, there where it was missing or the
    // reverse. One status of the system per log: of the log, or of its directory while
    // the log is missing; none while the watcher (useWatch) told of no change.
    bool changed();

    // The directories and names of the logs, for the program's watcher.
    std::vector<platform::WatchedPlace> places() const;
    // From now on the logs are looked at only after the watcher told of a change.
    void useWatch(platform::FileWatch watch) { watch_ = std::move(watch); }
    // Takes what the watcher told into a note of its own, at every idle pass: nothing of it
    // stays waiting in the watcher while no list asks (the program may sleep), and nothing
    // is lost for the next changed().
    void noteChanges();

  private:
    struct Log {
        std::string name;                             // as configured
        std::string spelled;                          // as found on disk, any case
        std::optional<platform::FileStat> file;       // none: missing
        std::optional<platform::FileStat> directory;  // while missing
    };
    // The files a pattern of a format of patterns matches, found again whenever its
    // directory changed.
    struct Pattern {
        std::string pattern;
        std::optional<platform::FileStat> directory;
        std::vector<Log> files;
    };
    // Looks at the log again; whether it changed.
    static bool lookAgain(Log& log);
    static void find(Log& log);
    static Log logOf(const std::string& name);
    static void match(Pattern& pattern);

    std::vector<Log> logs_;
    std::vector<Pattern> patterns_;
    platform::FileWatch watch_;  // without a watcher always due
    bool noted_ = false;         // the watcher told of a change that changed() has not seen
};

}  // namespace logs
