// The log analysis through the user interface: ShowLogs with its progress windows on the
// in-memory backend, then the list, left with Esc.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "generatedsite.h"
#include "logs/logviewer.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"

namespace {

// Times the log analysis together with its screens: each call of the lambda sets up a new backend
// and program, runs ShowLogs over the generated site's logs and puts the result into the entries
// it was handed.
constexpr int kNodes = GeneratedSite::kNodes;
// A fixed day, so the result does not depend on when the benchmark runs.
constexpr platform::LocalDateTime kToday{.year = 2024, .month = 12, .day = 31};

void BM_ShowLogsAnalysis(benchmark::State& state) {
    benchSiteAnalysis(state, [](std::unique_ptr<logs::TLogEntryCollection>& entries) {
        tv::TMemoryBackend backend({80, 25});
        tv::TProgram program(backend);
        // Queued before ShowLogs starts, as nobody is there to press a key once the list is up.
        backend.pushKey(tv::kbEsc);
        backend.idleLimit = 1;
        int last = 0;
        std::string findText;
        const logs::FormatLogNames logNames = logs::perNodeLogs(site().mcm(), site().ra());
        logs::ShowLogsContext c{*program.deskTop(),
                                nullptr,
                                entries,
                                last,
                                logNames,
                                kNodes,
                                true,
                                25,
                                kToday,
                                findText};
        logs::ShowLogs(c);
    });
}
// Wall-clock time also covers waiting and work on other threads, which the main thread's CPU time
// would miss.
BENCHMARK(BM_ShowLogsAnalysis)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
