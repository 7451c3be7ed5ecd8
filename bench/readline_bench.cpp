// FileReadLine over a generated 200 MB McMail-style log, beside a plain line
// splitter (read(2) in 64 KiB blocks, memchr for CR LF) over the same file.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/untypedfile.h"
#include "support/temp_dir.h"

namespace {

// Compares the cost of FileReadLine with that of a bare block-wise splitter on the same data. main
// writes the log once and leaves its path in logPath(), and only then runs the benchmarks, so
// generating the log is in neither figure. Both benchmarks open the file afresh in every iteration
// and add up lines and bytes over all of them, which makes their rates comparable.
constexpr int64_t kTargetSize = 200LL * 1024 * 1024;

// Returned by reference so that main can set it; an empty path means the log could not be written.
std::string& logPath() {
    static std::string path;
    return path;
}

// Lines of 40 to 120 characters as a mailer writes them.
std::string makeLog(const std::string& path) {
    static const char* const kTexts[] = {
        "Calling 2:2476/418 (Bavarian Fido Point, Muenchen)",
        "Connect 28800/ARQ/V34/LAPM/V42BIS",
        "Remote: 2:2476/418.0@fidonet, 2:2476/418.1@fidonet, 2:2476/418.2@fidonet",
        "Sysop: Hans Mustermann, Location: Muenchen, Germany",
        "Sending 0017002D.PKT (12345 bytes) via ZedZap",
        "Received 9F3A21C0.MO1 (88211 bytes, 3112 cps), 0 errors, CRC-32",
        "Session with 2:2476/418 ended, 42 seconds online, cost 0.12",
        "Busy signal, retry in 120 seconds (attempt 3 of 10, next line 2)",
        "Event 5 started: mail hour, outbound crash only, no file requests honoured",
        "EMSI handshake complete, protocols ZAP ZMO HYD, password protected session",
        "File request for FILES.ZIP denied: not listed in the request index",
        "Hangup",
    };
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return {};
    std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
    // The fixed seed and the plain % on the generator's output give the same log on every run.
    std::mt19937 random(42);
    std::string line;
    int64_t size = 0;
    int seconds = 0;
    // The line that reaches the target is still written whole, so the file can exceed it by up to
    // 121 bytes.
    while (size < kTargetSize) {
        seconds += static_cast<int>(random() % 7);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%c %02d:%02d:%02d  ", "+#:- !"[random() % 6],
                      seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        line = stamp;
        line += kTexts[random() % (sizeof kTexts / sizeof kTexts[0])];
        const size_t wanted = 40 + random() % 81;
        if (line.size() > wanted) line.resize(wanted);
        // Padding goes on in whole pieces and may overshoot, so the resize below cuts it: 38
        // characters with 40 wanted grow to 46 with " [12345]", then shrink to 40.
        while (line.size() < wanted)
            line += " [" + std::to_string(random() % 100000) + "]";
        line.resize(wanted);
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
        size += static_cast<int64_t>(line.size());
    }
    std::fclose(out);
    return path;
}

void BM_FileReadLine(benchmark::State& state) {
    int64_t lines = 0, bytes = 0;
    std::string line;
    for (auto _ : state) {
        uisupport::UntypedFile file;
        if (!uisupport::FileOpenRead(file, logPath())) {
            state.SkipWithError("cannot open the log");
            return;
        }
        while (!file.eof()) {
            uisupport::FileReadLine(line, file);
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        bytes += file.position();
    }
    state.SetItemsProcessed(lines);
    state.SetBytesProcessed(bytes);
}

void BM_ReferenceSplitter(benchmark::State& state) {
    int64_t lines = 0, bytes = 0;
    constexpr size_t kBlock = 64 * 1024;
    // Room for an unfinished line carried over in front plus one full block behind it; the carried
    // part must never exceed kBlock, and lines here end within 122 bytes.
    std::vector<char> buffer(2 * kBlock);
    for (auto _ : state) {
        const int fd = ::open(logPath().c_str(), O_RDONLY);
        if (fd < 0) {
            state.SkipWithError("cannot open the log");
            return;
        }
        size_t kept = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data() + kept, kBlock);
            if (n <= 0) break;
            bytes += n;
            const char* p = buffer.data();
            const char* end = buffer.data() + kept + static_cast<size_t>(n);
            while (const char* cr = static_cast<const char*>(
                       std::memchr(p, '\r', static_cast<size_t>(end - p)))) {
                // A CR as the last byte read may have its LF in the next block. Stopping with p at
                // the start of the line carries the line over whole, and cr[1] is not read past
                // the data.
                if (cr + 1 == end) break;
                if (cr[1] == '\n') {
                    std::string_view view(p, static_cast<size_t>(cr - p));
                    benchmark::DoNotOptimize(view);
                    ++lines;
                    p = cr + 2;
                } else {
                    p = cr + 1;  // a lone CR stays in the line (no such lines here)
                }
            }
            kept = static_cast<size_t>(end - p);
            // Moves the unfinished line to the front, where the next read continues it: with 30
            // bytes kept, reading resumes at offset 30. The two ranges may overlap, hence memmove.
            std::memmove(buffer.data(), p, kept);
        }
        if (kept > 0) ++lines;
        ::close(fd);
    }
    state.SetItemsProcessed(lines);
    state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_FileReadLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSplitter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Declared first so that the directory outlives the benchmarks reading from it.
    const TempDir dir;
    logPath() = makeLog(dir / "mcmail.log");
    if (logPath().empty()) {
        std::perror("writing the log");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
