#pragma once
// The calls of all nodes and both logs in one sorted collection without duplicates.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "logs/logentry.h"
#include "tv/text/sortedcollection.h"

namespace logs {

// An entry with a copy of its sort key, for batches put in order apart from a collection.
struct KeyedEntry {
    LogSortKey key;
    std::unique_ptr<TLogEntry> entry;
};
// Entries in the collection's order without two equal ones, as sortRun makes them.
using SortedRun = std::vector<KeyedEntry>;

// Runs part(0) .. part(count - 1), in any order, side by side where it can; returns when all
// are done.
using PartRunner = std::function<void(size_t count, const std::function<void(size_t)>& part)>;
// One after the other on the calling thread.
void runPartsInOrder(size_t count, const std::function<void(size_t)>& part);

class TLogEntryCollection : public tv::TSortedCollection<TLogEntry, const TLogEntry*> {
  public:
    TLogEntryCollection() : TSortedCollection(false) {}

    // Year, month, day, time, node; a null entry sorts first. Uses the packed keys.
    int Compare(const TLogEntry* const& a, const TLogEntry* const& b) const override;
    const TLogEntry* KeyOf(const TLogEntry& item) const override { return &item; }

    // Computes the entry's sort key, then inserts in order; an entry equal to one already
    // present is refused and destroyed (npos).
    using TSortedCollection::Insert;
    size_t insert(std::unique_ptr<TLogEntry> item) override;

    // Inserts the entries as Insert would one after the other in their order, with the same
    // result (of equal entries the first present or inserted stays), but sorts them as a
    // batch instead of placing each. Returns the number kept.
    size_t insertAll(std::vector<std::unique_ptr<TLogEntry>> entries);

    // Computes the entries' sort keys and puts them in the collection's order; of equal
    // entries the first stays, the others are destroyed. It touches only these entries, so
    // the log analysis sorts each log's calls on that log's worker thread.
    static SortedRun sortRun(std::vector<std::unique_ptr<TLogEntry>> entries);
    // insertAll of the runs' entries, one run after the other (of equal entries the first
    // present or in the earliest run stays), merged instead of sorted. The merge is cut by
    // key into parts that runParts may run side by side. Returns the number kept.
    size_t insertRuns(std::vector<SortedRun> runs, const PartRunner& runParts = runPartsInOrder);
    // The entries of both runs as one run; of equal entries the one of first stays.
    static SortedRun mergeRuns(SortedRun first, SortedRun second);
    // A run of copies of the run's entries.
    static SortedRun copyRun(const SortedRun& run);

    // The entries in order, in the blocks the collection keeps them in: for readers that
    // share the entries out among threads.
    using Block = tv::detail::BlockList<TLogEntry>::Block;
    static constexpr size_t kBlockMax = tv::detail::BlockList<TLogEntry>::kBlockMax;
    const std::vector<Block>& blocks() const { return items().blocks(); }

  private:
    // The analysers deliver each node's calls in time order, so an entry mostly belongs a
    // few places behind the one before: the search gallops from there instead of bisecting
    // the whole collection, whose far-apart entries would each cost a cache miss.
    size_t hint_ = 0;
};

}  // namespace logs
