// bench_reread DIR [MB_PER_NODE] [APPEND_KB]: generates a site's logs (ten nodes, default
// 100 MB each) in DIR, analyses them whole, appends APPEND_KB (default 1024) of further
// generated log lines spread over all logs, and re-reads them with what the first
// analysis kept. Prints both times (one warm run each) and the re-read's share of the
// full analysis.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "logs/analysis.h"
#include "logs/keptlogs.h"
#include "platform/clock.h"
#include "support/loggen.h"

namespace {

constexpr int kNodes = 10;

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void appendFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary | std::ios::app) << in.rdbuf();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [MB_PER_NODE] [APPEND_KB]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    if (dir.back() != '/') dir += '/';
    const int64_t perNode = (argc > 2 ? std::atoll(argv[2]) : 100) * 1024 * 1024;
    const int64_t appendBytes = (argc > 3 ? std::atoll(argv[3]) : 1024) * 1024;
    const loggen::Site site = loggen::Generate(dir, kNodes, perNode);
    std::error_code ignored;
    std::filesystem::create_directories(dir + "more/", ignored);
    const loggen::Site more = loggen::Generate(dir + "more/", kNodes, appendBytes / kNodes, 99);
    if (site.mcm.empty() || more.mcm.empty()) {
        std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
        return 1;
    }
    logs::NodeLogNames mcm, ra;
    for (size_t i = 0; i < kNodes; ++i) {
        mcm[i] = site.mcm[i];
        ra[i] = site.ra[i];
    }
    const platform::LocalDateTime today = platform::localNow();

    // Warm the cache with one analysis, then time one that fills the memory.
    {
        logs::TLogEntryCollection warm;
        logs::analyzeLogs(logs::perNodeLogs(mcm, ra), kNodes, today, warm, nullptr);
    }
    logs::AnalysisMemory memory;
    logs::TLogEntryCollection entries;
    auto t0 = std::chrono::steady_clock::now();
    logs::analyzeLogs(logs::perNodeLogs(mcm, ra), kNodes, today, entries, nullptr, &memory);
    const double fullSeconds = seconds(t0);

    for (size_t i = 0; i < kNodes; ++i) {
        appendFile(more.mcm[i], site.mcm[i]);
        appendFile(more.ra[i], site.ra[i]);
    }
    const size_t before = entries.count();
    // The collection the first analysis filled is brought up to date, as Ctrl+F3 does.
    t0 = std::chrono::steady_clock::now();
    logs::analyzeLogs(logs::perNodeLogs(mcm, ra), kNodes, today, entries, nullptr, &memory);
    const double rereadSeconds = seconds(t0);

    std::printf("logs %lld bytes, appended %lld bytes, calls %zu -> %zu\n",
                static_cast<long long>(site.bytes), static_cast<long long>(more.bytes), before,
                entries.count());
    std::printf("full analysis %.3f s, re-read %.3f s, share %.2f %%\n", fullSeconds, rereadSeconds,
                100.0 * rereadSeconds / fullSeconds);
    return 0;
}
