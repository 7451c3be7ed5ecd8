// The outbound scanner on a big site: listing a zone directory of 10,000 outbound
// files with 100 point directories, and sizing 100, 1,000 and 10,000 flow files
// that each name ten files, three of them missing. Missing names are looked up
// without regard to case; the time per flow file must not grow with their number.
// A key typed into that zone's list: the type-ahead's search through its entries.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "outbound/address.h"
#include "outbound/addresstypeahead.h"
#include "outbound/outbounddir.h"
#include "support/temp_dir.h"

namespace {

// Builds one temporary site tree on first use and times two operations on it: listing a zone
// directory and sizing flow files. siteDir() creates the tree in a static initialiser and returns
// its root with a trailing slash. Both benchmarks call it before their timing loops, so the build
// is not measured. The flow files lie in one directory per count, and the benchmark argument
// selects the directory by name.
constexpr int kPointDirs = 100;
constexpr int kFilesPerPointDir = 10;
// The 100 point directories hold 1,000 files together, so the zone directory itself gets 9,000 and
// the tree under it 10,000.
constexpr int kZoneFiles = 10000 - kPointDirs * kFilesPerPointDir;
constexpr int kSentFiles = 1000;  // the pool the flow files name
constexpr int kNamesPresent = 7;
constexpr int kNamesMissing = 3;
// Has seven entries to match the i % 7 that picks one below; the two must change together.
const char* const kExtensions[] = {".CUT", ".OUT", ".FLO", ".HLO", ".REQ", ".HUT", ".CLO"};

void writeFile(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

// Changed long ago, so that the listing of the directory is kept.
void settle(const std::string& dir) {
    // UTIME_OMIT leaves the access time as it is; only the modification time moves back, by one
    // hour.
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, dir.c_str(), times, 0);
}

const std::string& siteDir() {
    static const TempDir made;
    static const std::string dir = [] {
        const std::string root = made.path();
        const std::string zone = root + "OUT.002/";
        ::mkdir(zone.c_str(), 0755);
        for (int i = 0; i < kZoneFiles; ++i) {
            const outbound::NodeAddress a{2, static_cast<uint16_t>(i / 7), static_cast<uint16_t>(i),
                                          0};
            writeFile(zone + outbound::FlowBaseName(a) + kExtensions[i % 7], "");
        }
        for (int p = 0; p < kPointDirs; ++p) {
            const std::string pointDir =
                zone + "0001" + outbound::hexText(static_cast<uint32_t>(p), 4) + ".PNT/";
            ::mkdir(pointDir.c_str(), 0755);
            for (int i = 0; i < kFilesPerPointDir; ++i)
                writeFile(pointDir + outbound::hexText(static_cast<uint32_t>(i + 1), 8) + ".CUT",
                          "");
        }
        const std::string sent = root + "files/";
        ::mkdir(sent.c_str(), 0755);
        for (int i = 0; i < kSentFiles; ++i)
            writeFile(sent + "FILE" + std::to_string(i) + ".ZIP", std::string(100, 'x'));
        settle(sent);
        for (int count : {100, 1000, 10000}) {
            const std::string flows = root + "flows" + std::to_string(count) + "/";
            ::mkdir(flows.c_str(), 0755);
            for (int i = 0; i < count; ++i) {
                std::string lines;
                for (int n = 0; n < kNamesPresent; ++n)
                    lines +=
                        "^" + sent + "file" + std::to_string((i * 7 + n) % kSentFiles) + ".zip\r\n";
                for (int n = 0; n < kNamesMissing; ++n)
                    lines += sent + "GONE" + std::to_string(i) + "_" + std::to_string(n) + ".ZIP\n";
                const outbound::NodeAddress a{2, 1, static_cast<uint16_t>(i), 0};
                writeFile(flows + outbound::FlowBaseName(a) + ".FLO", lines);
            }
        }
        return root;
    }();
    return dir;
}

void BM_ListZoneDirectory(benchmark::State& state) {
    const std::string zone = siteDir() + "OUT.002";
    size_t entries = 0;
    for (auto _ : state) {
        const auto list = outbound::TOutboundDir::Open({siteDir() + "OUT", 1}, zone, {});
        entries = list->count();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ListZoneDirectory)->Unit(benchmark::kMillisecond);

void BM_SizeFlowFiles(benchmark::State& state) {
    const auto count = state.range(0);
    const std::string flows = siteDir() + "flows" + std::to_string(count);
    const auto list = outbound::TOutboundDir::Open({flows, 2}, flows, {});
    int64_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (outbound::TOutboundEntry& e : *list) {
            outbound::ComputeSize(e, list->driveMap(), true);
            total += e.ByteCount;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["bytes"] = static_cast<double>(total);
    state.counters["per_flow_file"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SizeFlowFiles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The worst keys: the whole address of the last entry, and a text no address begins
// with; both search all 10,000 entries.
void BM_TypeAheadInZoneDirectory(benchmark::State& state) {
    const auto list =
        outbound::TOutboundDir::Open({siteDir() + "OUT", 1}, siteDir() + "OUT.002", {});
    const bool found = state.range(0) != 0;
    const size_t last = list->count() - 1;
    const std::string prefix = found ? outbound::AddressText(list->at(last).Address) : "3:";
    for (auto _ : state) {
        const std::optional<size_t> row = outbound::firstAddressStartingWith(*list, prefix);
        if (found ? row != last : row.has_value()) std::abort();
        benchmark::DoNotOptimize(row);
    }
    state.counters["entries"] = static_cast<double>(list->count());
}
BENCHMARK(BM_TypeAheadInZoneDirectory)
    ->ArgName("found")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
