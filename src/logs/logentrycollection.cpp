#include "logs/logentrycollection.h"

#include <algorithm>
#include <iterator>

namespace logs {

int TLogEntryCollection::Compare(const TLogEntry* const& a, const TLogEntry* const& b) const {
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    return CompareSortKeys(a->SortKey(), b->SortKey());
}

size_t TLogEntryCollection::insert(std::unique_ptr<TLogEntry> item) {
    checkItem(item.get());
    item->UpdateSortKey();
    const LogSortKey& key = item->SortKey();
    const size_t n = count();
    auto before = [&](const std::unique_ptr<TLogEntry>& e) {
        return CompareSortKeys(e->SortKey(), key) < 0;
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
    if (lo < n && CompareSortKeys(at(lo).SortKey(), key) == 0) return npos;  // a duplicate
    atInsert(lo, std::move(item));
    hint_ = lo + 1;
    return lo;
}

size_t TLogEntryCollection::InsertAll(std::vector<std::unique_ptr<TLogEntry>> entries) {
    for (const auto& e : entries)
        checkItem(e.get());
    // The entries already present come first, then the new ones in their order: among
    // equal entries the first in this sequence is the one one-by-one insertion keeps.
    std::vector<std::unique_ptr<TLogEntry>> all;
    all.reserve(count() + entries.size());
    while (!empty())
        all.push_back(atRemove(count() - 1));
    std::reverse(all.begin(), all.end());
    const size_t before = all.size();
    for (auto& e : entries) {
        e->UpdateSortKey();
        all.push_back(std::move(e));
    }
    entries.clear();
    entries.shrink_to_fit();

    // Sort keys with their positions rather than the entries themselves: the keys lie
    // side by side in memory, the entries all over the heap.
    struct Slot {
        LogSortKey key;
        size_t index;
    };
    std::vector<Slot> slots(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        slots[i] = {all[i]->SortKey(), i};
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        const int c = CompareSortKeys(a.key, b.key);
        return c != 0 ? c < 0 : a.index < b.index;
    });

    for (size_t i = 0; i < slots.size(); ++i) {
        auto& e = all[slots[i].index];
        if (i > 0 && CompareSortKeys(slots[i - 1].key, slots[i].key) == 0) {
            e.reset();  // a duplicate of the one just kept
            continue;
        }
        atInsert(count(), std::move(e));  // appending packs the blocks densely
    }
    hint_ = 0;
    return count() - before;
}

}  // namespace logs
