// The line watcher's lookups per tick: names in a directory of 5,000 unrelated
// files, found as written, found in another case, and missing (the usual case
// for an idle line's flags). Beside it one plain listing of the directory, the
// cost every lookup would pay without the cache.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

constexpr int kUnrelatedFiles = 5000;

// A directory with the unrelated files and one mixed-case flag, made once.
const std::string& siteDir() {
    static const TempDir made;
    static const std::string dir = [] {
        const std::string path = made.path();
        for (int i = 0; i < kUnrelatedFiles; ++i) {
            const int fd = ::creat((path + "FILE" + std::to_string(i) + ".DAT").c_str(), 0644);
            if (fd >= 0) ::close(fd);
        }
        const int fd = ::creat((path + "Rabusy.1").c_str(), 0644);
        if (fd >= 0) ::close(fd);
        // Changed long ago, so that its listing is kept.
        const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }();
    return dir;
}

void lookup(benchmark::State& state, const char* name) {
    const std::string path = siteDir() + name;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::resolveExisting(path));
}

void BM_ExactName(benchmark::State& state) {
    lookup(state, "FILE42.DAT");
}
void BM_OtherCase(benchmark::State& state) {
    lookup(state, "RABUSY.1");
}
void BM_Missing(benchmark::State& state) {
    lookup(state, "MCMSLEEP.1");
}

void BM_PlainListing(benchmark::State& state) {
    for (auto _ : state) {
        DIR* d = ::opendir(siteDir().c_str());
        int entries = 0;
        while (::readdir(d) != nullptr)
            ++entries;
        ::closedir(d);
        benchmark::DoNotOptimize(entries);
    }
}

BENCHMARK(BM_ExactName);
BENCHMARK(BM_OtherCase);
BENCHMARK(BM_Missing);
BENCHMARK(BM_PlainListing);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The directory goes with the run.
    const std::string dir = siteDir();
    for (int i = 0; i < kUnrelatedFiles; ++i)
        std::remove((dir + "FILE" + std::to_string(i) + ".DAT").c_str());
    std::remove((dir + "Rabusy.1").c_str());
    ::rmdir(dir.c_str());
    return 0;
}
