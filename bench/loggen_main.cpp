// bench_loggen DIR MB_PER_NODE [NODES]: writes a generated site's logs into DIR.
// bench_loggen --binkd FILE MB: writes a generated binkd log of about MB megabytes.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/binkdloggen.h"
#include "support/loggen.h"

namespace {

int binkdLog(const char* path, int64_t bytes) {
    const loggen::BinkdLog log = loggen::GenerateBinkd(path, bytes);
    if (!log.ok) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("%lld bytes, %d sessions\n", static_cast<long long>(log.bytes), log.sessions);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--binkd")
        return binkdLog(argv[2], std::atoll(argv[3]) * 1024 * 1024);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR MB_PER_NODE [NODES]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    if (dir.back() != '/') dir += '/';
    const int64_t perNode = std::atoll(argv[2]) * 1024 * 1024;
    const int nodes = argc > 3 ? std::atoi(argv[3]) : 10;
    const loggen::Site site = loggen::Generate(dir, nodes, perNode);
    if (site.mcm.empty()) {
        std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("%lld bytes in %d nodes\n", static_cast<long long>(site.bytes), nodes);
    return 0;
}
