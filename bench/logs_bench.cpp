// The log analysers over a generated site (ten nodes, both logs, both line forms, read side
// by side), the --list-calls core, and the building of a million-entry collection beside a
// std::stable_sort of the same entries. LOGLENS_BENCH_MB sets the megabytes per node
// (default 20).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "generatedsite.h"
#include "logs/analysis.h"
#include "logs/listcalls.h"
#include "logs/logidentity.h"
#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"
#include "platform/clock.h"
#include "support/loggen.h"

namespace {

constexpr int kNodes = GeneratedSite::kNodes;
constexpr platform::LocalDateTime kToday{.year = 2024, .month = 12, .day = 31};
// The analysis runs on worker threads: its benchmarks count wall-clock time (UseRealTime).

class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One kind of log of every node into a fresh collection, per iteration.
template <class Analyze>
void analyzeOneKind(benchmark::State& state, Analyze analyze, int64_t bytes) {
    if (!site().ok()) return state.SkipWithError("cannot generate the logs");
    size_t calls = 0;
    for (auto _ : state) {
        logs::TLogEntryCollection entries;
        analyze(entries);
        calls = entries.count();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls));
    state.counters["calls"] = static_cast<double>(calls);
}

void BM_AnalyzeMcmLog(benchmark::State& state) {
    analyzeOneKind(
        state,
        [](logs::TLogEntryCollection& entries) {
            logs::AnalyzeMcmLog(site().mcm(), kNodes, kToday, entries, nullptr);
        },
        site().mcmBytes());
}
BENCHMARK(BM_AnalyzeMcmLog)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AnalyzeRaLog(benchmark::State& state) {
    analyzeOneKind(
        state,
        [](logs::TLogEntryCollection& entries) {
            logs::AnalyzeRaLog(site().ra(), kNodes, kToday, entries, nullptr);
        },
        site().raBytes());
}
BENCHMARK(BM_AnalyzeRaLog)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ListCalls(benchmark::State& state) {
    if (!site().ok()) return state.SkipWithError("cannot generate the logs");
    NullBuffer null;
    std::ostream out(&null);
    size_t calls = 0;
    for (auto _ : state)
        calls =
            logs::listCalls(logs::perNodeLogs(site().mcm(), site().ra()), kNodes, kToday, out, out);
    state.SetBytesProcessed(state.iterations() * (site().mcmBytes() + site().raBytes()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls));
}
BENCHMARK(BM_ListCalls)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same without the user interface and without printing: what ShowLogs' analysis is
// compared with. The argument is the number of threads (0: one per log, at most one per
// hardware thread; 1: the logs one after the other).
void BM_AnalyzeLogs(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    benchSiteAnalysis(state, [threads](std::unique_ptr<logs::TLogEntryCollection>& entries) {
        entries = std::make_unique<logs::TLogEntryCollection>();
        logs::analyzeLogsParallel(logs::perNodeLogs(site().mcm(), site().ra()), kNodes, kToday,
                                  *entries, nullptr, threads);
    });
}
BENCHMARK(BM_AnalyzeLogs)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A million entries as the analysers deliver them: node by node, each node's calls in
// time order, dates "DD Mon YY" across three years.
std::vector<logs::TLogEntry> analyserOrder(size_t count) {
    std::vector<logs::TLogEntry> entries;
    entries.reserve(count);
    std::mt19937 random(11);
    const size_t perNode = count / kNodes;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int node = 1; node <= kNodes; ++node) {
        int64_t day = 10024;
        int second = 0;
        for (size_t i = 0; i < perNode; ++i) {
            second += 30 + static_cast<int>(random() % 600);
            day += second / 86400;
            second %= 86400;
            int y, m, d;
            loggen::detail::civil(day, y, m, d);
            char date[16], time[16];
            std::snprintf(date, sizeof date, "%02d %s %02d", d, kMonths[m - 1], y % 100);
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                          second % 60);
            logs::TLogEntry e(logs::fileIndexOf({0, static_cast<size_t>(node - 1)}),
                              static_cast<uint8_t>(node));
            e.Date = date;
            e.Time = time;
            e.Name = "Hans Mustermann";
            e.Kind = logs::lkMailIn;
            entries.push_back(e);
        }
    }
    return entries;
}

const std::vector<logs::TLogEntry>& millionEntries() {
    static const std::vector<logs::TLogEntry> entries = analyserOrder(1'000'000);
    return entries;
}

void BM_CollectionBuild(benchmark::State& state) {
    const auto& source = millionEntries();
    size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<logs::TLogEntry>> items;
        items.reserve(source.size());
        for (const auto& e : source)
            items.push_back(std::make_unique<logs::TLogEntry>(e));
        auto entries = std::make_unique<logs::TLogEntryCollection>();
        state.ResumeTiming();
        for (auto& item : items)
            entries->Insert(std::move(item));
        count = entries->count();
        state.PauseTiming();
        entries.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
    state.counters["kept"] = static_cast<double>(count);
}
BENCHMARK(BM_CollectionBuild)->Unit(benchmark::kMillisecond);

// The same entries by value, keys computed, stable-sorted by the same order.
void BM_StableSortValues(benchmark::State& state) {
    const auto& source = millionEntries();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<logs::TLogEntry> v = source;
        state.ResumeTiming();
        for (auto& e : v)
            e.updateSortKey();
        std::stable_sort(v.begin(), v.end(),
                         [](const logs::TLogEntry& a, const logs::TLogEntry& b) {
                             return logs::compareSortKeys(a.sortKey(), b.sortKey()) < 0;
                         });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_StableSortValues)->Unit(benchmark::kMillisecond);

// The same entries as heap objects, as the collection holds them.
void BM_StableSortPointers(benchmark::State& state) {
    const auto& source = millionEntries();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<logs::TLogEntry>> v;
        v.reserve(source.size());
        for (const auto& e : source)
            v.push_back(std::make_unique<logs::TLogEntry>(e));
        state.ResumeTiming();
        for (auto& e : v)
            e->updateSortKey();
        std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
            return logs::compareSortKeys(a->sortKey(), b->sortKey()) < 0;
        });
        benchmark::DoNotOptimize(v.data());
        state.PauseTiming();
        v.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_StableSortPointers)->Unit(benchmark::kMillisecond);

// The texts' own comparison, for scale against the packed keys.
void BM_StableSortByTexts(benchmark::State& state) {
    const auto& source = millionEntries();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<logs::TLogEntry> v = source;
        state.ResumeTiming();
        std::stable_sort(v.begin(), v.end(),
                         [](const logs::TLogEntry& a, const logs::TLogEntry& b) {
                             return logs::compareEntries(&a, &b) < 0;
                         });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_StableSortByTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
