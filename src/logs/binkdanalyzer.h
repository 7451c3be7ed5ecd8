#pragma once
// The binkd log analyser: binkd writes the lines of every session it runs at once into one
// log, each with the tag of the process (or thread) that runs the session:
//   + 02 Jan 15:41:04 [12986] incoming session with 127.0.0.1
// A session is the lines of one tag from its "call to" or "... session with" line to its
// "session closed" line, or to the daemon's word that the process ended ("rc(12986)=0",
// "process 12986 exited by signal 9"). A call that never connected ends the same way. A
// session still open at the end of the log (cut off) ends at its last line.
//
// The year: binkd writes none. The last line of a log lies in the year of the file's
// modification time, and each step back in the month, reading forward, is a new year
// (December to January), but for a line of the month's last day written late behind the
// first lines of the next. The
// machine reads forward, in pieces and on from where a kept analysis stopped, so it counts
// the turns of the year from the log's start and dates each call by that count; once it
// has seen the end of the log it knows the count there, and completeCalls turns every
// call's count into its year. The calls made before a kept state keep the years they got:
// a log that grows into a new year gets a new modification year and one more turn, so
// their years stay the same.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logs/analysis.h"
#include "logs/logentry.h"
#include "logs/logformat.h"
#include "logs/piecerecords.h"
#include "logs/shortstring.h"

namespace logs {

class BinkdAnalyzer {
  public:
    // today: the year when the file's modification time is not known.
    BinkdAnalyzer(const LogOrigin& origin, const platform::LocalDateTime& today, EntrySink sink);
    // One line as read (without its LF); lineBytes: the bytes it took in the file.
    void feed(std::string_view line, int64_t lineBytes);
    // The end of the input at endOffset: every session still open ends at its last line.
    void finish(int64_t endOffset);
    void setSink(EntrySink sink) { sink_ = std::move(sink); }
    int64_t offset() const { return offset_; }
    // Dates the calls made so far (see above) by the log's modification time now; the
    // machine must have seen the log's end.
    void completeCalls(std::vector<std::unique_ptr<TLogEntry>>& calls, const LogOrigin& now) const;

    size_t openSessions() const { return open_.size(); }

  private:
    struct Session {
        TLogEntry entry;          // Date holds the turn count in place of the year until completed
        ShortString<35> address;  // the remote's first address, else the one called
        bool addressPresented = false;
        bool sysop = false;
    };

    // A line in another month than the last ("02 Jan").
    void takeMonth(std::string_view dayMonth);
    // The open session of the tag, none when the tag has none.
    Session* find(uint32_t tag);
    void start(uint32_t tag, std::string_view head, uint8_t kind, std::string_view called);
    void close(uint32_t tag);
    void deliver(Session& session);

    LogOrigin origin_;
    int todayYear_;
    EntrySink sink_;
    std::unordered_map<uint32_t, Session> open_;  // a copy of the machine copies them
    // The last lookups of tags, by the tag's low bits: a few sessions run at once, and every
    // line looks its tag up. They point into open_, so a copy or a move starts without.
    struct Recent {
        bool known = false;
        uint32_t tag = 0;
        Session* session = nullptr;  // none: the tag has no open session
    };
    class RecentLookups {
      public:
        RecentLookups() = default;
        RecentLookups(const RecentLookups&) {}
        RecentLookups& operator=(const RecentLookups&) {
            for (Recent& r : slots_)
                r = Recent{};
            return *this;
        }
        Recent& slot(uint32_t tag) { return slots_[tag % kSlots]; }

      private:
        static constexpr uint32_t kSlots = 64;
        Recent slots_[kSlots];
    };
    RecentLookups recent_;
    // A session's node, taken out when it closed, for the next: one allocation less a call.
    struct SpareNode {
        SpareNode() = default;
        SpareNode(const SpareNode&) {}
        SpareNode& operator=(const SpareNode&) { return *this; }
        std::unordered_map<uint32_t, Session>::node_type node;
    };
    SpareNode spare_;
    int64_t offset_ = 0;
    int turns_ = 0;  // steps back in the month since the log's start
    char month_[3] = {0, 0, 0};
    int monthNumber_ = 0;
    int monthFirstDay_ = 0;      // the day of the first line of that month
    ShortString<15> lastStart_;  // day, month and time of the last session's start
    uint16_t apart_ = 0;         // sessions started in that second so far
    // Each log of a pattern numbers its sessions of one second in a range of its own.
    static constexpr uint16_t kApartPerLog = 1024;
    static_assert(kMaxPatternLogs * kApartPerLog <= UINT16_MAX + 1);
    uint16_t firstApart_ = 0;
};

// Keeps the lines of a piece that BinkdAnalyzer must see: every line that starts, names or
// ends a session; of the other lines of a tag between two of those, only the last, unless
// the month changed in between (the count of the year's turns follows every month).
class BinkdLineSieve {
  public:
    void take(std::string_view line, int64_t offset, int64_t bytes, PieceRecords& out);

  private:
    // The last line kept of a tag that holds no event, by the tag's low bits.
    struct Plain {
        uint32_t tag = 0;
        uint32_t epoch = 0;
        size_t index = SIZE_MAX;  // none
    };
    static constexpr uint32_t kPlainSlots = 64;
    Plain plain_[kPlainSlots];
    ShortString<3> month_;  // of the last line kept
    uint32_t epoch_ = 0;    // lines kept since the month last changed share it
};

// The lines of the entry's session: those of its tag from its first line to its last.
void binkdSessionLines(uisupport::UntypedFile& log, const TLogEntry& entry,
                       const EntryLineSink& line);

const LogFormat& binkdLogFormat();

// The calls of the binkd logs that pattern names now (a file, or rotated ones), analysed as
// the list does, in its order: for what compares them with binkd's own "done" lines. line:
// the line number they show. today: the year when a file's time is not known.
std::vector<TLogEntry> binkdCalls(const std::string& pattern, int line,
                                  const platform::LocalDateTime& today);

}  // namespace logs
