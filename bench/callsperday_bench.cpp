// Counting the calls per day of a call list of 1,000,000 calls over two years and ten
// lines: what the calls-per-day chart does each time the list changes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "logs/calldate.h"
#include "logs/logentry.h"
#include "stats/callsperday.h"

namespace {

// Visits the entries in the order they were added and passes them by reference; each pointer is
// dereferenced unchecked, so none may be null.
struct ListSource : stats::CallSource {
    void forEachCall(const std::function<void(const logs::TLogEntry&)>& visit) const override {
        for (const auto& entry : entries)
            visit(*entry);
    }
    std::vector<std::unique_ptr<logs::TLogEntry>> entries;
};

// The list is built on the first call and shared afterwards. The benchmark fetches it ahead of its
// timed loop, so the building is not measured.
const ListSource& millionCalls() {
    static const ListSource source = [] {
        static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        ListSource s;
        const int64_t first = logs::dayNumberOf({2025, 1, 1});
        constexpr int kCalls = 1'000'000;
        s.entries.reserve(kCalls);
        for (int i = 0; i < kCalls; ++i) {
            // Dates rise with i: 1369 still falls on 1 Jan 2025, 1370 on 2 Jan, and the last,
            // 999,999, has offset 729, which is 31 Dec 2026 with 1270 calls.
            const logs::CallDate d = logs::callDateOfDay(first + i / 1370);  // 730 days
            auto e = std::make_unique<logs::TLogEntry>(1, static_cast<uint8_t>(1 + i % 10));
            // The month counts from 1, hence the - 1; 1 Jan 2025 becomes "01 Jan 25".
            e->Date = (d.day < 10 ? "0" : "") + std::to_string(d.day) + " " + kMonths[d.month - 1] +
                      " " + std::to_string(d.year % 100);
            e->Kind = static_cast<uint8_t>(i % 4);
            s.entries.push_back(std::move(e));
        }
        return s;
    }();
    return source;
}

void BM_CountMillionCalls(benchmark::State& state) {
    const ListSource& source = millionCalls();
    for (auto _ : state) {
        // Each pass counts from scratch; handing the result to DoNotOptimize keeps the work from
        // being dropped.
        const stats::CallsPerDay counts = stats::CallsPerDay::of(source);
        benchmark::DoNotOptimize(counts.dated());
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_CountMillionCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
