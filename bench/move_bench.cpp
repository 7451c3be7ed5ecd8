// A flavour change of a big packet: how long it takes and how much the resident
// memory grows while it runs (the copy goes in bounded blocks). The packet's size in
// MiB comes from LOGLENS_BENCH_MOVE_MIB (default 1024), in TMPDIR.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "outbound/entrymove.h"
#include "outbound/mergecontent.h"
#include "outbound/outboundentry.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int64_t packetMiB() {
    const char* text = std::getenv("LOGLENS_BENCH_MOVE_MIB");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? value : 1024;
}

// The peak resident set of this process so far, in MiB.
double peakResidentMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A closed packet of about mib MiB, written block by block.
void writePacket(const std::string& path, int64_t mib) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(outbound::kPacketHeaderSize, 'h');
    const std::string block(1024 * 1024, 'm');
    for (int64_t i = 0; i < mib; ++i)
        out << block;
    out << std::string(2, '\0');
}

void BM_MoveBigPacket(benchmark::State& state) {
    const TempDir scratch;
    const fs::path dir = scratch.path();
    fs::create_directories(dir / "OUT");
    const int64_t mib = packetMiB();
    const outbound::OutboundSite site{(dir / "OUT").string(), 2};
    double seconds = 0, growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "OUT");
        fs::create_directories(dir / "OUT");
        writePacket((dir / "OUT/00010002.CUT").string(), mib);
        auto e =
            outbound::TOutboundEntry::make({2, 1, 2, 0}, (dir / "OUT/").string(), "00010002.CUT");
        const outbound::EntryMove move = outbound::planFlavourChange(site, *e, 3, "");
        const double before = peakResidentMiB();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const outbound::ActionOutcome done = outbound::performMove(move, *e, true);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        growth = peakResidentMiB() - before;
        if (done.result != outbound::ActionOutcome::Result::updated)
            state.SkipWithError(done.message.c_str());
    }
    state.counters["packet_MiB"] = static_cast<double>(mib);
    state.counters["seconds"] = seconds;
    state.counters["peak_rss_growth_MiB"] = growth;
}
BENCHMARK(BM_MoveBigPacket)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
