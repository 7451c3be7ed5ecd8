#pragma once
// The logs of a generated site of ten nodes (LOGLENS_BENCH_MB megabytes a node, default
// 20; LOGLENS_BENCH_SHAPE=short for the logs of short calls) in a temporary directory, shared
// by the analysis benchmarks.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "logs/analysis.h"
#include "support/loggen.h"
#include "support/temp_dir.h"

class GeneratedSite {
  public:
    static constexpr int kNodes = 10;

    GeneratedSite() {
        // Without a directory the analysis benchmarks are skipped, not the whole run.
        try {
            dir_.emplace();
        } catch (const std::runtime_error&) {
            return;
        }
        const char* mb = std::getenv("LOGLENS_BENCH_MB");
        const int64_t perNode = (mb != nullptr ? std::atoll(mb) : 20) * 1024 * 1024;
        const char* shape = std::getenv("LOGLENS_BENCH_SHAPE");
        site_ = loggen::Generate(dir_->path(), kNodes, perNode, 7,
                                 shape != nullptr && std::string_view(shape) == "short"
                                     ? loggen::Shape::ShortCalls
                                     : loggen::Shape::Standard);
        for (size_t i = 0; i < site_.mcm.size(); ++i) {
            mcm_[i] = site_.mcm[i];
            ra_[i] = site_.ra[i];
            mcmBytes_ += static_cast<int64_t>(std::filesystem::file_size(site_.mcm[i]));
            raBytes_ += static_cast<int64_t>(std::filesystem::file_size(site_.ra[i]));
        }
    }
    bool ok() const { return !site_.mcm.empty(); }
    const logs::NodeLogNames& mcm() const { return mcm_; }
    const logs::NodeLogNames& ra() const { return ra_; }
    int64_t mcmBytes() const { return mcmBytes_; }
    int64_t raBytes() const { return raBytes_; }

  private:
    std::optional<TempDir> dir_;
    loggen::Site site_;
    logs::NodeLogNames mcm_, ra_;
    int64_t mcmBytes_ = 0, raBytes_ = 0;
};

inline const GeneratedSite& site() {
    static const GeneratedSite s;
    return s;
}

// One analysis of the whole site per iteration: analyse fills entries (it may create the
// collection); their disposal is not timed. Reports the bytes of all logs and the calls.
template <class Analyse>
void benchSiteAnalysis(benchmark::State& state, Analyse analyse) {
    if (!site().ok()) return state.SkipWithError("cannot generate the logs");
    size_t calls = 0;
    for (auto _ : state) {
        std::unique_ptr<logs::TLogEntryCollection> entries;
        analyse(entries);
        calls = entries->count();
        state.PauseTiming();
        entries.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (site().mcmBytes() + site().raBytes()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls));
}
