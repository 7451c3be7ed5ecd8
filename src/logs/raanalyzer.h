#pragma once
// The RemoteAccess log analyser as a machine fed one line at a time: each caller's visit
// becomes a TLogEntry of kind lkBBSCall with its byte range in the log.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "logs/analysis.h"
#include "logs/dates.h"
#include "logs/logentry.h"
#include "logs/logformat.h"
#include "logs/piecerecords.h"
#include "logs/shortstring.h"

namespace logs {

class RaAnalyzer {
  public:
    // node: 1..10; today: the date that dated-style entries take their year from.
    RaAnalyzer(int node, const platform::LocalDateTime& today, EntrySink sink);
    // A copy goes on where this one stands, with a copy of the open visit.
    RaAnalyzer(const RaAnalyzer& other);
    RaAnalyzer(RaAnalyzer&&) = default;
    RaAnalyzer& operator=(const RaAnalyzer&) = delete;
    RaAnalyzer& operator=(RaAnalyzer&&) = default;

    // One line as read (without its CR LF); lineBytes: the bytes it took in the file.
    void feed(std::string_view line, int64_t lineBytes);
    // The end of the input at endOffset: a visit still open ends there.
    void finish(int64_t endOffset);
    // It delivers its calls to this sink from now on.
    void setSink(EntrySink sink) { sink_ = std::move(sink); }

    // The last line was in the separator style (time lines "x HH:MM:SS  text").
    bool sepStyle() const { return sepStyle_; }
    int64_t offset() const { return offset_; }

  private:
    void close(int64_t endPos);

    uint8_t node_;
    DatedFormYear year_;
    EntrySink sink_;
    ShortString<13> date_{"?? Xxx ??"};
    std::unique_ptr<TLogEntry> open_;
    bool sepStyle_ = false;
    int64_t offset_ = 0;
};

// Picks the lines of a RemoteAccess log that RaAnalyzer must see to make the same
// entries: day separators and the lines that begin or end a visit. The others only move
// the offset on.
class RaLineSieve {
  public:
    void take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out);
};

const LogFormat& raLogFormat();

// Analyses the RemoteAccess logs of nodes 1..maxNodes into entries (file index 2n).
void AnalyzeRaLog(const NodeLogNames& names, int maxNodes, const platform::LocalDateTime& today,
                  TLogEntryCollection& entries, AnalysisObserver* observer);

}  // namespace logs
