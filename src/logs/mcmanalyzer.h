#pragma once
// The McMail log analyser as a machine fed one line at a time: each mail call (one
// connection with a remote system) becomes a TLogEntry with its byte range in the log.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "logs/analysis.h"
#include "logs/dates.h"
#include "logs/logentry.h"
#include "logs/logformat.h"
#include "logs/piecerecords.h"
#include "logs/shortstring.h"

namespace logs {

class McmAnalyzer {
  public:
    // node: 1..10; today: the date that dated-form entries take their year from.
    McmAnalyzer(int node, const platform::LocalDateTime& today, EntrySink sink);

    // One line as read (without its CR LF); lineBytes: the bytes it took in the file.
    void feed(std::string_view line, int64_t lineBytes);
    // The same for a line McmLineSieve kept; keywords: the keyword bits it found there.
    void feedSifted(std::string_view line, int64_t lineBytes, uint32_t keywords);
    // The end of the input at endOffset: a call still open ends there without an entry
    // (the mailer never hung up, so the call's lines are incomplete).
    void finish(int64_t endOffset);
    // A copy goes on where this one stands; it delivers its calls to the sink given here.
    void setSink(EntrySink sink) { sink_ = std::move(sink); }

    // The last analysed line was in the dated form ("DD Mon HH:MM:SS ...").
    bool dateInLine() const { return dateInLine_; }
    bool inCall() const { return inCall_; }
    std::string_view date() const { return date_.view(); }
    int64_t offset() const { return offset_; }

  private:
    // Which keywords a line holds: looked for when asked, or known from the sieve.
    class Keywords;

    // l: the analysed text of a "+" or "~" line.
    void analyse(std::string_view l, int64_t lineBytes, const Keywords& has);
    // A file was sent or received: a call of that kind, started here when none is open.
    void fileTransferred(std::string_view l, uint8_t kind);
    void takeCallStart(std::string_view l);
    void makeEntry(int64_t endPos);

    uint8_t node_;
    DatedFormYear year_;
    EntrySink sink_;
    ShortString<11> date_{"?? Xxx ??"};
    ShortString<8> startTime_{"00:00:00"};
    ShortString<8> lastTime_{"00:00:00"};
    uint8_t kind_ = lkUnknown;
    bool inCall_ = false;
    bool dateInLine_ = false;
    std::string remoteName_;  // up to 255 bytes
    int64_t startPos_ = 0;
    int64_t offset_ = 0;
};

// Picks the lines of a McMail log that McmAnalyzer must see to make the same entries,
// from lines read in order from any line start; the others it may take as bytes alone.
// A line with a keyword matters. Of the other analysed lines between two keyword lines
// only the time stamps count (midnight, the last time), and only the first, the last and
// both sides of every step back change the machine's state; inside a call, where the
// machine follows no time, none do.
class McmLineSieve {
  public:
    void take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out);

  private:
    ShortString<8> lastHead_;
    bool inRun_ = false;            // a line without keyword since the last keyword line
    bool lastReplaceable_ = false;  // the last line in out is such a line inside a run
    // Known for sure from the lines since the start: the machine is in a call, and the
    // call's kind is not 0. Unknown counts as false.
    bool inCall_ = false;
    bool kindKnown_ = false;
};

const LogFormat& mcmLogFormat();

// Analyses the McMail logs of nodes 1..maxNodes into entries (file index 2n-1).
// today: the date that dated-form calls take their year from.
void AnalyzeMcmLog(const NodeLogNames& names, int maxNodes, const platform::LocalDateTime& today,
                   TLogEntryCollection& entries, AnalysisObserver* observer);

}  // namespace logs
