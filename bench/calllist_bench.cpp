// The call list's filter over 1,000,000 calls (target: under 100 ms); and what following
// costs: the look at the logs once a second (one status per log), and the reading of a
// call appended to a log of the generated site (LOGLENS_BENCH_MB megabytes a log).
// Measured on 2 Jan 2027: text 56.5 ms, lines and kinds 10.6 ms, days 6.4 ms, all at once
// 14.2 ms; the look at twenty unchanged logs 17 us.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "generatedsite.h"
#include "logs/callfilter.h"
#include "logs/keptlogs.h"
#include "logs/logwatch.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kNames[] = {"Hans Mustermann", "Ulrike Meier",  "Klaus Fischer",
                                  "Heinz Weber",     "Sabine Wagner", "Monika Schmidt",
                                  "Thomas Hoffmann", "Andrea Becker"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// calls calls of ten lines over about three years, a few each hour.
const logs::TLogEntryCollection& collection(size_t calls) {
    static std::unique_ptr<logs::TLogEntryCollection> entries;
    if (entries != nullptr && entries->count() == calls) return *entries;
    entries = std::make_unique<logs::TLogEntryCollection>();
    std::vector<std::unique_ptr<logs::TLogEntry>> batch;
    batch.reserve(calls);
    for (size_t i = 0; i < calls; ++i) {
        const auto node = static_cast<uint8_t>(i % 10 + 1);
        auto e = std::make_unique<logs::TLogEntry>(static_cast<uint8_t>(2 * node - 1), node);
        const size_t minute = i / 10 * 7;
        const size_t day = minute / (24 * 60);
        const std::string dd = std::to_string(day % 28 + 1);
        e->Date = (dd.size() < 2 ? "0" + dd : dd) + " " + kMonths[day / 28 % 12] + " " +
                  std::to_string(24 + day / (28 * 12));
        const size_t hh = minute / 60 % 24, mm = minute % 60;
        e->Time = (hh < 10 ? "0" : "") + std::to_string(hh) + ":" + (mm < 10 ? "0" : "") +
                  std::to_string(mm) + ":00";
        e->Name = kNames[i * 7 % 8];
        e->Kind = static_cast<uint8_t>(i % 4);
        batch.push_back(std::move(e));
    }
    entries->insertAll(std::move(batch));
    return *entries;
}

void filterBy(benchmark::State& state, const logs::CallFilterForm& form) {
    const logs::TLogEntryCollection& entries = collection(static_cast<size_t>(state.range(0)));
    std::string error;
    const std::optional<logs::CallFilter> filter = logs::CallFilter::of(form, error);
    if (!filter) {
        state.SkipWithError(error.c_str());
        return;
    }
    size_t passing = 0;
    for (auto _ : state) {
        const std::vector<uint32_t> rows = logs::filterCalls(entries, *filter);
        passing = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["calls"] = static_cast<double>(entries.count());
    state.counters["passing"] = static_cast<double>(passing);
}

void BM_FilterText(benchmark::State& state) {
    filterBy(state, {.text = "weber"});
}
void BM_FilterLinesAndKinds(benchmark::State& state) {
    filterBy(state, {.lines = "2 5-7", .kinds = logs::kindBit(logs::lkMailIn)});
}
void BM_FilterDays(benchmark::State& state) {
    filterBy(state, {.from = "01 Mar 25", .to = "28 Apr 25"});
}
// Every part at once: the text is looked for only in the rows the others let pass.
void BM_FilterEverything(benchmark::State& state) {
    filterBy(state, {.text = "HANS",
                     .lines = "1-5",
                     .kinds = logs::kEveryKind,
                     .from = "1 Jan 25",
                     .to = "28 Dec 26"});
}
BENCHMARK(BM_FilterText)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterLinesAndKinds)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterDays)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterEverything)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What an unchanged site costs a following list each second: twenty logs (ten lines, two
// formats), half of them missing.
void BM_LookAtUnchangedLogs(benchmark::State& state) {
    TempDir dir;
    logs::NodeLogNames mcm, ra;
    for (size_t n = 0; n < mcm.size(); ++n)
        for (logs::NodeLogNames* names : {&mcm, &ra}) {
            const std::string name =
                (names == &mcm ? "MCM" : "RA") + std::to_string(n + 1) + ".LOG";
            (*names)[n] = n % 2 == 0 ? dir.write(name, "+ 10:00:00  a line\r\n") : dir / name;
        }
    const logs::FormatLogNames names = logs::perNodeLogs(mcm, ra);
    logs::LogChangeWatch watch(names, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(watch.changed());
}
BENCHMARK(BM_LookAtUnchangedLogs)->Unit(benchmark::kMicrosecond);

// One pass of a following list after a call was appended to one log of the site: the look
// at the logs, the reading of what was appended into the collection, and the filter over it.
void BM_FollowAnAppendedCall(benchmark::State& state) {
    if (!site().ok()) return state.SkipWithError("cannot generate the logs");
    const logs::FormatLogNames names = logs::perNodeLogs(site().mcm(), site().ra());
    const platform::LocalDateTime today = platform::localNow();
    logs::AnalysisMemory memory;
    logs::TLogEntryCollection entries;
    logs::LogChangeWatch watch(names, GeneratedSite::kNodes);
    logs::analyzeLogs(names, GeneratedSite::kNodes, today, entries, nullptr, &memory);
    std::string error;
    const std::optional<logs::CallFilter> filter = logs::CallFilter::of({.lines = "3"}, error);
    int minute = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const std::string at =
                "23:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute % 60) + ":";
            std::ofstream(*site().mcm()[2], std::ios::binary | std::ios::app)
                << "+ " << at << "20  Serial: CONNECT 33600\r\n+ " << at
                << "22  Sysop Bench Caller\r\n+ " << at << "50  Hang up the line\r\n";
            ++minute;
        }
        state.ResumeTiming();
        if (watch.changed())
            logs::analyzeLogs(names, GeneratedSite::kNodes, today, entries, nullptr, &memory);
        benchmark::DoNotOptimize(logs::filterCalls(entries, *filter).size());
    }
    state.counters["calls"] = static_cast<double>(entries.count());
}
BENCHMARK(BM_FollowAnAppendedCall)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
