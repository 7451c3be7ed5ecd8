// bench_loggen DIR MB_PER_NODE [NODES]: writes a generated site's logs into DIR.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/loggen.h"

int main(int argc, char** argv) {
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
