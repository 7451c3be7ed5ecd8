#include "logs/logentrycollection.h"

#include <algorithm>
#include <iterator>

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

size_t TLogEntryCollection::insertRuns(std::vector<SortedRun> runs) {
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
    for (const SortedRun& run : runs) {
        for (const KeyedEntry& e : run)
            checkItem(e.entry.get());
    }

    // A tournament over the runs' next entries: each inner node holds the run that lost
    // there, so the next winner takes one comparison per level. An exhausted run loses to
    // every other; among equal entries the earlier run wins.
    size_t leaves = 1;
    while (leaves < runs.size())
        leaves *= 2;
    std::vector<size_t> next(leaves, 0);
    std::vector<LogSortKey> head(leaves);
    std::vector<uint8_t> done(leaves, 1);
    for (size_t r = 0; r < runs.size(); ++r) {
        done[r] = runs[r].empty() ? 1 : 0;
        if (!done[r]) head[r] = runs[r][0].key;
    }
    const auto wins = [&](size_t a, size_t b) -> bool {
        if (done[a] != done[b]) return done[b] != 0;
        if (done[a]) return a < b;
        const int c = compareSortKeys(head[a], head[b]);
        return c != 0 ? c < 0 : a < b;
    };
    std::vector<size_t> loser(leaves, 0);
    // Plays the subtree of node (leaves + r are the runs) and returns its winner.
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
        KeyedEntry& e = runs[r][next[r]];
        if (any && compareSortKeys(last, e.key) == 0) {
            e.entry.reset();  // a duplicate of the one just kept
        } else {
            last = e.key;
            any = true;
            atInsert(count(), std::move(e.entry));  // appending packs the blocks densely
        }
        if (++next[r] < runs[r].size()) {
            head[r] = runs[r][next[r]].key;
        } else {
            done[r] = 1;
            SortedRun().swap(runs[r]);  // done with it
        }
        for (size_t node = (leaves + r) / 2; node != 0; node /= 2) {
            if (wins(loser[node], winner)) std::swap(loser[node], winner);
        }
    }
    hint_ = 0;
    return count() - before;
}

SortedRun TLogEntryCollection::mergeRuns(SortedRun first, SortedRun second) {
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
