#pragma once
// How many calls of each kind every day had, per line and for all lines, counted from the
// calls a source gives (the call list, as it stands).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "logs/logentry.h"

namespace stats {

// Where the calls to count come from. The chart asks again whenever it is told that they
// changed (read again, grown, filtered).
class CallSource {
  public:
    virtual ~CallSource() = default;
    // Calls visit once for every call.
    virtual void forEachCall(const std::function<void(const logs::TLogEntry&)>& visit) const = 0;
};

// The kinds in the order their parts of a bar stack, from the bottom.
enum KindSlot : uint8_t { slotIn, slotOut, slotBBS, slotUnknown, kKindSlots };
KindSlot kindSlotOf(uint8_t kind);
using KindCounts = std::array<uint32_t, kKindSlots>;
uint32_t totalOf(const KindCounts& counts);

// Line 0 stands for all lines together.
inline constexpr int kAllLines = 0;

class CallsPerDay {
  public:
    // Counts the source's calls; a call whose date is no calendar day ("?? Xxx ??") is
    // counted only in undated().
    static CallsPerDay of(const CallSource& source);

    // The first and the last day with a dated call (days since 1 January 1970).
    std::optional<int64_t> firstDay() const;
    std::optional<int64_t> lastDay() const;
    // The lines with dated calls, ascending.
    std::vector<int> lines() const;
    // The calls of the day on the line (kAllLines: on every line).
    KindCounts on(int64_t day, int line) const;
    // The most calls of one day from first to last (inclusive) on the line.
    uint32_t busiest(int64_t first, int64_t last, int line) const;
    uint32_t undated() const { return undated_; }
    uint32_t dated() const { return dated_; }

  private:
    std::map<std::pair<int, int64_t>, KindCounts> counts_;  // (line, day)
    uint32_t undated_ = 0;
    uint32_t dated_ = 0;
};

}  // namespace stats
