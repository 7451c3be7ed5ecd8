#include "stats/callsperday.h"

#include <algorithm>
#include <set>

#include "logs/calldate.h"

namespace stats {

KindSlot kindSlotOf(uint8_t kind) {
    switch (kind) {
        case logs::lkMailIn:
            return slotIn;
        case logs::lkMailOut:
            return slotOut;
        case logs::lkBBSCall:
            return slotBBS;
        default:
            return slotUnknown;
    }
}

uint32_t totalOf(const KindCounts& counts) {
    uint32_t total = 0;
    for (const uint32_t n : counts)
        total += n;
    return total;
}

CallsPerDay CallsPerDay::of(const CallSource& source) {
    CallsPerDay result;
    source.forEachCall([&result](const logs::TLogEntry& entry) {
        const std::optional<logs::CallDate> date = logs::callDateOf(entry.Date.view());
        if (!date) {
            ++result.undated_;
            return;
        }
        const int64_t day = logs::dayNumberOf(*date);
        const KindSlot slot = kindSlotOf(entry.Kind);
        // A key's first use creates it with zero counts.
        ++result.counts_[{kAllLines, day}][slot];
        ++result.counts_[{entry.Node, day}][slot];
        ++result.dated_;
    });
    return result;
}

std::optional<int64_t> CallsPerDay::firstDay() const {
    const auto all = counts_.lower_bound({kAllLines, INT64_MIN});
    if (all == counts_.end() || all->first.first != kAllLines) return std::nullopt;
    return all->first.second;
}

std::optional<int64_t> CallsPerDay::lastDay() const {
    const auto behind = counts_.upper_bound({kAllLines, INT64_MAX});
    if (behind == counts_.begin()) return std::nullopt;
    const auto last = std::prev(behind);
    if (last->first.first != kAllLines) return std::nullopt;
    return last->first.second;
}

std::vector<int> CallsPerDay::lines() const {
    std::set<int> lines;
    for (const auto& [key, counts] : counts_)
        if (key.first != kAllLines) lines.insert(key.first);
    return {lines.begin(), lines.end()};
}

// Looks up without inserting: a day without calls gives zeros.
KindCounts CallsPerDay::on(int64_t day, int line) const {
    const auto found = counts_.find({line, day});
    return found == counts_.end() ? KindCounts{} : found->second;
}

uint32_t CallsPerDay::busiest(int64_t first, int64_t last, int line) const {
    uint32_t most = 0;
    // Visits just the stored days in the range; with none, or first after last, the result is 0.
    for (auto it = counts_.lower_bound({line, first});
         it != counts_.end() && it->first.first == line && it->first.second <= last; ++it)
        most = std::max(most, totalOf(it->second));
    return most;
}

}  // namespace stats
