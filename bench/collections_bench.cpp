// Sorted insertion and index access on collections of the size a busy site's logs produce.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tv/text/sortedcollection.h"

namespace {

// Shaped like a log entry: date, time and node as short texts.
struct Entry {
    std::string date;
    std::string time;
    std::string node;
};

// Views into an Entry's own texts, so a key copies nothing but is valid only while that entry
// lives and its texts stay unchanged.
struct EntryKey {
    std::string_view date;
    std::string_view time;
    std::string_view node;
};

class EntryCollection : public tv::TSortedCollection<Entry, EntryKey> {
  public:
    EntryCollection() : TSortedCollection(true) {}
    // The date decides first, then the time, then the node, each compared as text and not as a
    // number. With the month leading, "01-13-24" comes before "02-02-24".
    int Compare(const EntryKey& a, const EntryKey& b) const override {
        int c = a.date.compare(b.date);
        if (c == 0) c = a.time.compare(b.time);
        if (c == 0) c = a.node.compare(b.node);
        return c;
    }
    EntryKey KeyOf(const Entry& e) const override { return {e.date, e.time, e.node}; }
};

// The fixed seed gives the same entries on every call and run. Each entry takes three draws in the
// same order whatever n is, so a shorter list equals the beginning of a longer one; BM_Search
// relies on this.
std::vector<std::unique_ptr<Entry>> makeEntries(size_t n) {
    std::mt19937 rng(42);
    std::vector<std::unique_ptr<Entry>> out;
    out.reserve(n);
    char buf[16];
    for (size_t i = 0; i < n; ++i) {
        auto e = std::make_unique<Entry>();
        // 30 days x 86400 s gives many equal date/time pairs at a million entries.
        unsigned day = rng() % 30;
        unsigned sec = rng() % 86400;
        // Month and day both come from the one draw: day 12 gives "01-13-24", day 29 gives
        // "06-30-24". The day part alone tells the 30 dates apart. Eight characters and the
        // terminator fit into buf.
        std::snprintf(buf, sizeof buf, "%02u-%02u-%02u", 1 + day % 12, 1 + day, 24);
        e->date = buf;
        std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", sec / 3600, sec / 60 % 60, sec % 60);
        e->time = buf;
        e->node = std::to_string(rng() % 4);
        out.push_back(std::move(e));
    }
    return out;
}

// n random entries, inserted one by one.
std::unique_ptr<EntryCollection> filledCollection(size_t n) {
    auto c = std::make_unique<EntryCollection>();
    for (auto& e : makeEntries(n))
        c->Insert(std::move(e));
    return c;
}

void BM_SortedInsertRandom(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        // Making the entries and the empty collection stays outside the measured time; a new
        // collection per iteration makes every run start from zero.
        state.PauseTiming();
        std::vector<std::unique_ptr<Entry>> entries = makeEntries(n);
        auto c = std::make_unique<EntryCollection>();
        state.ResumeTiming();
        // Ownership moves into the collection, which leaves null pointers in the vector; the
        // entries must therefore be made anew for each iteration.
        for (auto& e : entries)
            c->Insert(std::move(e));
        benchmark::DoNotOptimize(c->count());
        state.PauseTiming();
        c.reset();  // freeing a million entries is not part of inserting them
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_SortedInsertRandom)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AtSweep(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const std::unique_ptr<EntryCollection> filled = filledCollection(n);
    const EntryCollection& c = *filled;
    for (auto _ : state) {
        size_t bytes = 0;
        for (size_t i = 0; i < c.count(); ++i)
            bytes += c.at(i).node.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_AtSweep)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Does the same summing as BM_AtSweep but through the iterators, so the difference between the two
// is the cost of the way of access.
void BM_IterateSweep(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const std::unique_ptr<EntryCollection> filled = filledCollection(n);
    const EntryCollection& c = *filled;
    for (auto _ : state) {
        size_t bytes = 0;
        for (const Entry& e : c)
            bytes += e.node.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_IterateSweep)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const std::unique_ptr<EntryCollection> filled = filledCollection(n);
    const EntryCollection& c = *filled;
    // These equal the first 1000 entries inserted, so the lookups are for keys that were put in.
    // They must outlive the loop because the keys view their texts.
    std::vector<std::unique_ptr<Entry>> probes = makeEntries(1000);
    size_t k = 0;
    for (auto _ : state) {
        size_t index = 0;
        // k runs through the probes in turn and starts again after the last, so successive
        // searches go to scattered places instead of repeating one path.
        benchmark::DoNotOptimize(c.Search(c.KeyOf(*probes[k++ % probes.size()]), index));
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_Search)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
