#pragma once
// Reading the logs of every format and node into the entry collection.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "logs/logentrycollection.h"
#include "logs/logformat.h"
#include "platform/clock.h"

namespace logs {

constexpr int kMaxLogNodes = 10;

class AnalysisMemory;

// The log file of each node; index 0 is node 1, none when the node has no log name.
using NodeLogNames = std::array<std::optional<std::string>, kMaxLogNodes>;
// The logs of each format of logFormats(), in its order; a format without an entry has no
// logs.
using FormatLogNames = std::vector<LogSources>;

// The most logs a format of patterns reads (FileIndex has room for no more): of more
// matching files, the newest.
constexpr size_t kMaxPatternLogs = 64;

// The logs of every format as configured (site: the names as this system opens them).
FormatLogNames siteLogNames(const config::LogNames& site);
// The files the logs name now: each pattern of a format of patterns becomes the files it
// matches, oldest first (see config::filesMatching), each with the pattern's line number;
// the other formats' names stay.
FormatLogNames logFilesNow(const FormatLogNames& configured);

// What an analysis reports while it runs. Every method has a silent default. The logs are
// read on worker threads, but every call comes from the thread that started
// the analysis and in the order of a sequential run (the first format's logs in their
// order, then the next format's; a log whose line is above maxNodes is not read), so an observer
// may use the user interface.
class AnalysisObserver {
  public:
    virtual ~AnalysisObserver() = default;
    // The log holds 0 bytes, or could not be opened (error: the errno of the open); the
    // analysis goes on with the next.
    virtual void emptyLog(const std::string& fileName) { (void)fileName; }
    virtual void unreadableLog(const std::string& fileName, int error) {
        (void)fileName;
        (void)error;
    }
    // A log of size bytes is read now ("Analyzing MCM Logfile 3").
    virtual void beginLog(const std::string& title, int64_t size) {
        (void)title;
        (void)size;
    }
    // The offset the log's analysis has reached, every few milliseconds while it runs and
    // once more at its end (just before endLog).
    virtual void progress(int64_t offset) { (void)offset; }
    virtual void endLog() {}
};

// The names at the format's place, none for the others.
FormatLogNames onlyFormat(const LogFormat& format, const NodeLogNames& names);
FormatLogNames onlyFormat(const LogFormat& format, LogSources logs);
// The logs of the two formats with one log per node (McMail's, RemoteAccess's).
FormatLogNames perNodeLogs(const NodeLogNames& mcm, const NodeLogNames& ra);

// Every format's logs, in the order of logFormats(). With a memory, a log that only grew since the
// memory's last analysis is read from where that one stopped (see keptlogs.h), and what this
// analysis leaves is kept for the next: the entries are those of reading every log from its start,
// and the observer hears only of the bytes read.
void analyzeLogs(const FormatLogNames& logNames, int maxNodes, const platform::LocalDateTime& today,
                 TLogEntryCollection& entries, AnalysisObserver* observer,
                 AnalysisMemory* memory = nullptr);

// Starts a thread running work; throws std::system_error when none can be started.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;
std::thread startWorkerThread(std::function<void()> work);

// The offsets (ascending) near which a log of size bytes is cut into pieces that the
// workers read side by side, given the bytes of all logs together and the threads;
// none: the log is read whole, line by line.
using PieceCutter =
    std::function<std::vector<int64_t>(int64_t size, int64_t total, unsigned threads)>;
// Pieces of half a megabyte, for a log of at least two megabytes that holds more than
// half of all the bytes: read whole, a log goes faster than in pieces, so it is cut only
// where the other logs cannot keep the threads busy while it is read.
std::vector<int64_t> standardPieces(int64_t size, int64_t total, unsigned threads);

// What all of the above run, on a pool of threads (0: one per processor the process may use). Each
// log is cut into pieces (by cutPieces, at line starts every sequential read reaches); the workers
// pick from each piece the lines that matter to its analyser, and each log's pieces are then fed in
// file order to its one machine. The calls are inserted format by format, each log in its order,
// so the collection (also which of two equal entries stays) is the one of reading
// the logs one after the other, line by line. When no thread can be started (the process limit is
// reached), the calling thread does the work itself.
void analyzeLogsParallel(const FormatLogNames& logNames, int maxNodes,
                         const platform::LocalDateTime& today, TLogEntryCollection& entries,
                         AnalysisObserver* observer, unsigned threads = 0,
                         const ThreadStarter& startThread = startWorkerThread,
                         const PieceCutter& cutPieces = standardPieces,
                         AnalysisMemory* memory = nullptr);

}  // namespace logs
