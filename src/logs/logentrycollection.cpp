#include "logs/logentrycollection.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace logs {

int TLogEntryCollection::Compare(const TLogEntry* const& a, const TLogEntry* const& b) const {
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    return compareSortKeys(a->sortKey(), b->sortKey());
}

size_t TLogEntryCollection::insert(std::unique_ptr<TLogEntry> item) {
    checkItem(item.get());
    item->updateSortKey();
    const LogSortKey& key = item->sortKey();
    const size_t n = count();
    auto before = [&](const std::unique_ptr<TLogEntry>& e) {
        return compareSortKeys(e->sortKey(), key) < 0;
    };

    // The entry belongs at the first place whose entry is not before it. Start in the block
    // of the last insertion, walk to the block that holds that place, bisect inside it.
    size_t lo = 0;
    if (n != 0) {
        const auto& list = items();
        const auto& blocks = list.blocks();
        auto [b, off] = list.locate(std::min(hint_, n - 1));
        while (b > 0 && !before(blocks[b - 1].back())) {
            --b;
            off = blocks[b].size() - 1;
        }
        while (b + 1 < blocks.size() && before(blocks[b].back())) {
            ++b;
            off = 0;
        }
        // Gallop from the offset of the last insertion, whose neighbours are in the cache.
        const auto& block = blocks[b];
        size_t first = 0;
        size_t last = block.size();
        if (before(block[off])) {
            first = off + 1;
            for (size_t step = 1; first + step - 1 < last; step *= 2) {
                const size_t probe = first + step - 1;
                if (!before(block[probe])) {
                    last = probe;
                    break;
                }
                first = probe + 1;
            }
        } else {
            last = off;
            for (size_t step = 1; step <= last; step *= 2) {
                const size_t probe = last - step;
                if (before(block[probe])) {
                    first = probe + 1;
                    break;
                }
                last = probe;
            }
        }
        const auto it =
            std::partition_point(block.begin() + static_cast<std::ptrdiff_t>(first),
                                 block.begin() + static_cast<std::ptrdiff_t>(last), before);
        lo = list.itemsBefore(b) + static_cast<size_t>(it - block.begin());
    }
    if (lo < n && compareSortKeys(at(lo).sortKey(), key) == 0) return npos;  // a duplicate
    atInsert(lo, std::move(item));
    hint_ = lo + 1;
    return lo;
}

size_t TLogEntryCollection::insertAll(std::vector<std::unique_ptr<TLogEntry>> entries) {
    std::vector<SortedRun> runs;
    runs.push_back(sortRun(std::move(entries)));
    return insertRuns(std::move(runs));
}

SortedRun TLogEntryCollection::sortRun(std::vector<std::unique_ptr<TLogEntry>> entries) {
    // Keys beside the pointers: sorting and merging then read memory side by side instead
    // of entries all over the heap.
    SortedRun run;
    run.reserve(entries.size());
    for (auto& e : entries) {
        checkItem(e.get());
        e->updateSortKey();
        run.push_back({e->sortKey(), std::move(e)});
    }
    std::vector<std::unique_ptr<TLogEntry>>().swap(entries);
    const auto before = [](const KeyedEntry& a, const KeyedEntry& b) {
        return compareSortKeys(a.key, b.key) < 0;
    };
    // A node's calls mostly come in order already.
    if (!std::is_sorted(run.begin(), run.end(), before))
        std::stable_sort(run.begin(), run.end(), before);
    // The entries left behind unique's end are the refused ones (or moved from).
    run.erase(std::unique(run.begin(), run.end(),
                          [](const KeyedEntry& a, const KeyedEntry& b) {
                              return compareSortKeys(a.key, b.key) == 0;
                          }),
              run.end());
    return run;
}

namespace {

using Stretch = std::span<KeyedEntry>;

bool keyBefore(const KeyedEntry& e, const LogSortKey& key) {
    return compareSortKeys(e.key, key) < 0;
}

// The entries of the stretches in order into out; of equal entries the one of the earliest
// stretch stays, the others are destroyed.
void mergeStretches(const std::vector<Stretch>& stretches,
                    std::vector<std::unique_ptr<TLogEntry>>& out) {
    // A tournament over the stretches' next entries: each inner node holds the stretch that
    // lost there, so the next winner takes one comparison per level. An exhausted stretch
    // loses to every other; among equal entries the earlier stretch wins.
    size_t leaves = 1;
    while (leaves < stretches.size())
        leaves *= 2;
    std::vector<size_t> next(leaves, 0);
    std::vector<LogSortKey> head(leaves);
    std::vector<uint8_t> done(leaves, 1);
    for (size_t r = 0; r < stretches.size(); ++r) {
        done[r] = stretches[r].empty() ? 1 : 0;
        if (!done[r]) head[r] = stretches[r][0].key;
    }
    const auto wins = [&](size_t a, size_t b) -> bool {
        if (done[a] != done[b]) return done[b] != 0;
        if (done[a]) return a < b;
        const int c = compareSortKeys(head[a], head[b]);
        return c != 0 ? c < 0 : a < b;
    };
    std::vector<size_t> loser(leaves, 0);
    // Plays the subtree of node (leaves + r are the stretches) and returns its winner.
    const auto play = [&](auto& self, size_t node) -> size_t {
        if (node >= leaves) return node - leaves;
        const size_t a = self(self, 2 * node);
        const size_t b = self(self, 2 * node + 1);
        loser[node] = wins(a, b) ? b : a;
        return wins(a, b) ? a : b;
    };
    size_t winner = play(play, 1);

    LogSortKey last;
    bool any = false;
    while (!done[winner]) {
        const size_t r = winner;
        KeyedEntry& e = stretches[r][next[r]];
        if (any && compareSortKeys(last, e.key) == 0) {
            e.entry.reset();  // a duplicate of the one just kept
        } else {
            last = e.key;
            any = true;
            out.push_back(std::move(e.entry));
        }
        if (++next[r] < stretches[r].size()) {
            head[r] = stretches[r][next[r]].key;
        } else {
            done[r] = 1;
        }
        for (size_t node = (leaves + r) / 2; node != 0; node /= 2) {
            if (wins(loser[node], winner)) std::swap(loser[node], winner);
        }
    }
}

// Below this many entries a part costs more to hand out than to merge.
constexpr size_t kPartEntries = 64 * 1024;
constexpr size_t kMaxParts = 64;

// Keys (ascending, all different) that cut the runs into about parts parts of equal size;
// equal entries all fall into one part.
std::vector<LogSortKey> partBounds(const std::vector<SortedRun>& runs, size_t total, size_t parts) {
    std::vector<LogSortKey> samples;
    const size_t step = std::max<size_t>(1, total / (parts * 16));
    for (const SortedRun& run : runs)
        for (size_t i = step / 2; i < run.size(); i += step)
            samples.push_back(run[i].key);
    std::sort(samples.begin(), samples.end(),
              [](const LogSortKey& a, const LogSortKey& b) { return compareSortKeys(a, b) < 0; });
    std::vector<LogSortKey> bounds;
    for (size_t k = 1; k < parts; ++k) {
        const LogSortKey& key = samples[k * samples.size() / parts];
        if (bounds.empty() || compareSortKeys(bounds.back(), key) < 0) bounds.push_back(key);
    }
    return bounds;
}

}  // namespace

void runPartsInOrder(size_t count, const std::function<void(size_t)>& part) {
    for (size_t i = 0; i < count; ++i)
        part(i);
}

size_t TLogEntryCollection::insertRuns(std::vector<SortedRun> runs, const PartRunner& runParts) {
    const size_t before = count();
    // The entries already present are the first run: among equal entries they stay.
    if (!empty()) {
        SortedRun present;
        present.reserve(count());
        while (!empty()) {
            std::unique_ptr<TLogEntry> e = atRemove(count() - 1);
            present.push_back({e->sortKey(), std::move(e)});
        }
        std::reverse(present.begin(), present.end());
        runs.insert(runs.begin(), std::move(present));
    }
    size_t total = 0;
    for (const SortedRun& run : runs) {
        total += run.size();
        for (const KeyedEntry& e : run)
            checkItem(e.entry.get());
    }
    if (total == 0) return 0;

    // Cut by key, the parts merge on their own and follow each other in order.
    const size_t parts = std::clamp<size_t>(total / kPartEntries, 1, kMaxParts);
    const std::vector<LogSortKey> bounds = partBounds(runs, total, parts);
    std::vector<std::vector<std::unique_ptr<TLogEntry>>> merged(bounds.size() + 1);
    runParts(merged.size(), [&](size_t p) {
        std::vector<Stretch> stretches;
        stretches.reserve(runs.size());
        size_t size = 0;
        for (SortedRun& run : runs) {
            const auto from =
                p == 0 ? run.begin()
                       : std::lower_bound(run.begin(), run.end(), bounds[p - 1], keyBefore);
            const auto to = p == bounds.size()
                                ? run.end()
                                : std::lower_bound(from, run.end(), bounds[p], keyBefore);
            stretches.emplace_back(from, to);
            size += static_cast<size_t>(to - from);
        }
        merged[p].reserve(size);
        mergeStretches(stretches, merged[p]);
    });
    std::vector<SortedRun>().swap(runs);  // their entries are in the parts now
    for (auto& part : merged)
        atInsertAll(std::move(part));  // appending packs the blocks densely
    hint_ = 0;
    return count() - before;
}

SortedRun TLogEntryCollection::mergeRuns(SortedRun first, SortedRun second) {
    if (first.empty()) return second;
    // Calls appended to a log mostly come after all before them: no merge needed.
    if (second.empty() ||
        (!first.empty() && compareSortKeys(first.back().key, second.front().key) < 0)) {
        for (KeyedEntry& e : second)
            first.push_back(std::move(e));
        return first;
    }
    SortedRun merged;
    merged.reserve(first.size() + second.size());
    size_t i = 0;
    size_t j = 0;
    while (i < first.size() && j < second.size()) {
        const int c = compareSortKeys(first[i].key, second[j].key);
        if (c == 0) ++j;  // the second's equal one is dropped
        merged.push_back(std::move(c <= 0 ? first[i++] : second[j++]));
    }
    for (; i < first.size(); ++i)
        merged.push_back(std::move(first[i]));
    for (; j < second.size(); ++j)
        merged.push_back(std::move(second[j]));
    return merged;
}

SortedRun TLogEntryCollection::copyRun(const SortedRun& run) {
    SortedRun copy;
    copy.reserve(run.size());
    for (const KeyedEntry& e : run)
        copy.push_back({e.key, std::make_unique<TLogEntry>(*e.entry)});
    return copy;
}

}  // namespace logs
