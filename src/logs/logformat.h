#pragma once
// A log format: where the site names its logs, its analyser, its sieve for the pieces of a
// cut log, the title of its analysis and how the viewer reads an entry's lines. The analysis, the
// re-read memory and the viewer work over logFormats() and never name one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "config/lognames.h"
#include "logs/entrylines.h"
#include "logs/logentry.h"
#include "logs/piecerecords.h"
#include "platform/clock.h"

namespace logs {

using EntrySink = std::function<void(std::unique_ptr<TLogEntry>)>;

// The analyser of one log, fed line by line; each call it finds goes to its sink.
class LogMachine {
  public:
    virtual ~LogMachine() = default;
    // One line as read (without its CR LF); lineBytes: the bytes it took in the file.
    virtual void feed(std::string_view line, int64_t lineBytes) = 0;
    // The same for a line its format's sieve kept, with what the sieve found in it; a
    // machine that can use it saves finding it again.
    virtual void feedSifted(std::string_view line, int64_t lineBytes, uint32_t sifted) {
        (void)sifted;
        feed(line, lineBytes);
    }
    // The end of the input at endOffset.
    virtual void finish(int64_t endOffset) = 0;
    virtual void setSink(EntrySink sink) = 0;
    virtual int64_t offset() const = 0;
    // A copy that goes on where this one stands.
    virtual std::unique_ptr<LogMachine> clone() const = 0;
};

// Picks the lines of a piece of a log that its machine must see (see piecerecords.h).
class LineSieve {
  public:
    virtual ~LineSieve() = default;
    virtual void take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out) = 0;
};

struct LogFormat {
    config::NodeNames config::LogNames::*siteLogNames;  // the node logs of this format
    std::string_view analysisTitle;  // followed by the node: "Analyzing MCM Logfile 3"
    std::unique_ptr<LogMachine> (*makeMachine)(int node, const platform::LocalDateTime& today,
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
    void feedSifted(std::string_view line, int64_t lineBytes, uint32_t sifted) override {
        if constexpr (requires { analyzer_.feedSifted(line, lineBytes, sifted); }) {
            analyzer_.feedSifted(line, lineBytes, sifted);
        } else {
            analyzer_.feed(line, lineBytes);
        }
    }
    void finish(int64_t endOffset) override { analyzer_.finish(endOffset); }
    void setSink(EntrySink sink) override { analyzer_.setSink(std::move(sink)); }
    int64_t offset() const override { return analyzer_.offset(); }
    std::unique_ptr<LogMachine> clone() const override {
        return std::make_unique<MachineOf>(analyzer_);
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

// The descriptor of the format whose analyser and sieve these are.
template <class Analyzer, class Sieve>
constexpr LogFormat makeLogFormat(config::NodeNames config::LogNames::*siteLogNames,
                                  std::string_view analysisTitle,
                                  decltype(LogFormat::entryLines) entryLines) {
    return {
        siteLogNames, analysisTitle,
        [](int node, const platform::LocalDateTime& today,
           EntrySink sink) -> std::unique_ptr<LogMachine> {
            return std::make_unique<MachineOf<Analyzer>>(Analyzer(node, today, std::move(sink)));
        },
        []() -> std::unique_ptr<LineSieve> { return std::make_unique<SieveOf<Sieve>>(); },
        entryLines};
}

}  // namespace logs
