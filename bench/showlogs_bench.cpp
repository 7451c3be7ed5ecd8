// The log analysis through the user interface: the first F3 of a run, ShowLogs with its
// progress windows on the in-memory backend and a fresh memory of the logs as the application
// gives it, until the list is drawn, then left with Esc; beside it the --list-calls core on the
// same logs (bench/showlogs_vs_listcalls.sh compares the two).

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "generatedsite.h"
#include "logs/keptlogs.h"
#include "logs/listcalls.h"
#include "logs/logviewer.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"

namespace {

constexpr int kNodes = GeneratedSite::kNodes;
constexpr platform::LocalDateTime kToday{.year = 2024, .month = 12, .day = 31};

void BM_ShowLogsAnalysis(benchmark::State& state) {
    if (!site().ok()) return state.SkipWithError("cannot generate the logs");
    const logs::FormatLogNames logNames = logs::perNodeLogs(site().mcm(), site().ra());
    for (auto _ : state) {
        std::unique_ptr<logs::TLogEntryCollection> entries;
        auto memory = std::make_unique<logs::AnalysisMemory>();
        {
            tv::TMemoryBackend backend({80, 25});
            tv::TProgram program(backend);
            backend.pushKey(tv::kbEsc);
            backend.idleLimit = 1;
            int last = 0;
            std::string findText;
            logs::ShowLogsContext c{
                *program.deskTop(), nullptr,     entries, last, logNames, kNodes, true, 25, kToday,
                findText,           memory.get()};
            logs::ShowLogs(c);
        }
        // What the application keeps is not freed while it waits for the list.
        state.PauseTiming();
        entries.reset();
        memory.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowLogsAnalysis)->UseRealTime()->Unit(benchmark::kMillisecond);

class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_ListCalls(benchmark::State& state) {
    if (!site().ok()) return state.SkipWithError("cannot generate the logs");
    NullBuffer null;
    std::ostream out(&null);
    for (auto _ : state)
        logs::listCalls(logs::perNodeLogs(site().mcm(), site().ra()), kNodes, kToday, out, out);
}
BENCHMARK(BM_ListCalls)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
