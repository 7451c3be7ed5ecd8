#pragma once
// A log format: where the site names its logs, its analyser, its sieve for the pieces of a
// cut log, the title of its analysis and how the viewer reads an entry's lines. The analysis, the
// re-read memory and the viewer work over logFormats() and never name one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/lognames.h"
#include "logs/entrylines.h"
#include "logs/linestarts.h"
#include "logs/logentry.h"
#include "logs/piecerecords.h"
#include "platform/clock.h"

namespace logs {

using EntrySink = std::function<void(std::unique_ptr<TLogEntry>)>;

// A log of a format: its file (or, as configured, a pattern) and the line number its calls
// show. An entry's FileIndex names its log by its format and its place in the format's list.
struct LogSource {
    std::string name;  // empty: no log at this place
    int node = 0;

    bool operator==(const LogSource&) const = default;
};
using LogSources = std::vector<LogSource>;

// What a machine knows of the log it reads.
struct LogOrigin {
    uint8_t fileIndex = 0;
    int node = 0;
    int modifiedYear = 0;  // of the file's modification time, local
};

// The analyser of one log, fed line by line; each call it finds goes to its sink.
class LogMachine {
  public:
    virtual ~LogMachine() = default;
    // One line as read (without its CR LF); lineBytes: the bytes it took in the file.
    virtual void feed(std::string_view line, int64_t lineBytes) = 0;
    // The end of the input at endOffset.
    virtual void finish(int64_t endOffset) = 0;
    virtual void setSink(EntrySink sink) = 0;
    virtual int64_t offset() const = 0;
    // A copy that goes on where this one stands.
    virtual std::unique_ptr<LogMachine> clone() const = 0;
    // Completes the calls this machine made, now that it has seen the end of the log
    // (a format that dates its calls by what follows them does so here). origin: the log
    // as it is now (a kept machine was made for the log as it was then).
    virtual void completeCalls(std::vector<std::unique_ptr<TLogEntry>>& calls,
                               const LogOrigin& origin) const {
        (void)calls;
        (void)origin;
    }
};

// Picks the lines of a piece of a log that its machine must see (see piecerecords.h).
class LineSieve {
  public:
    virtual ~LineSieve() = default;
    virtual void take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out) = 0;
};

struct LogFormat {
    // The logs the site names for this format; the first two formats have one place per
    // node, node n at place n-1.
    LogSources (*siteLogs)(const config::LogNames& names);
    // The names are shell patterns, matched anew for every analysis (see logFilesNow).
    bool patterns = false;
    // Followed by the node ("Analyzing MCM Logfile 3"), or by the file's name for a format
    // of patterns.
    std::string_view analysisTitle;
    const LineReading* lines;
    std::unique_ptr<LogMachine> (*makeMachine)(const LogOrigin& origin,
                                               const platform::LocalDateTime& today,
                                               EntrySink sink);
    std::unique_ptr<LineSieve> (*makeSieve)();
    // The entry's lines from its log (byteRangeLines for a format that writes one call at
    // a time; one that interleaves calls picks the lines of this one).
    void (*entryLines)(uisupport::UntypedFile& log, const TLogEntry& entry,
                       const EntryLineSink& line);
};

// The formats in the order they are analysed and inserted: of two equal calls, the one of
// the earlier format stays.
const std::vector<const LogFormat*>& logFormats();

// A machine of the format whose analyser is Analyzer.
template <class Analyzer>
class MachineOf final : public LogMachine {
  public:
    explicit MachineOf(Analyzer analyzer) : analyzer_(std::move(analyzer)) {}
    void feed(std::string_view line, int64_t lineBytes) override {
        analyzer_.feed(line, lineBytes);
    }
    void finish(int64_t endOffset) override { analyzer_.finish(endOffset); }
    void setSink(EntrySink sink) override { analyzer_.setSink(std::move(sink)); }
    int64_t offset() const override { return analyzer_.offset(); }
    std::unique_ptr<LogMachine> clone() const override {
        return std::make_unique<MachineOf>(analyzer_);
    }
    void completeCalls(std::vector<std::unique_ptr<TLogEntry>>& calls,
                       const LogOrigin& origin) const override {
        if constexpr (requires { analyzer_.completeCalls(calls, origin); })
            analyzer_.completeCalls(calls, origin);
    }

  private:
    Analyzer analyzer_;
};

template <class Sieve>
class SieveOf final : public LineSieve {
  public:
    void take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out) override {
        sieve_.take(line, offset, bytes, out);
    }

  private:
    Sieve sieve_;
};

// The descriptor of the format whose analyser and sieve these are. An analyser is made from
// the log's origin, or (a format of one log per node) from its node.
template <class Analyzer, class Sieve>
constexpr LogFormat makeLogFormat(decltype(LogFormat::siteLogs) siteLogs, bool patterns,
                                  std::string_view analysisTitle, const LineReading& lines,
                                  decltype(LogFormat::entryLines) entryLines) {
    return {siteLogs,
            patterns,
            analysisTitle,
            &lines,
            [](const LogOrigin& origin, const platform::LocalDateTime& today,
               EntrySink sink) -> std::unique_ptr<LogMachine> {
                if constexpr (std::is_constructible_v<Analyzer, const LogOrigin&,
                                                      const platform::LocalDateTime&, EntrySink>) {
                    return std::make_unique<MachineOf<Analyzer>>(
                        Analyzer(origin, today, std::move(sink)));
                } else {
                    return std::make_unique<MachineOf<Analyzer>>(
                        Analyzer(origin.node, today, std::move(sink)));
                }
            },
            []() -> std::unique_ptr<LineSieve> { return std::make_unique<SieveOf<Sieve>>(); },
            entryLines};
}

// The logs of a format with one per node, in node order.
LogSources nodeSources(const config::NodeNames& names);

}  // namespace logs
