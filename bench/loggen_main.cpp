// bench_loggen [--short-calls] DIR MB_PER_NODE [NODES]: writes a generated site's logs into
// DIR; --short-calls writes the logs of short calls (about twice as many calls a megabyte).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/loggen.h"

int main(int argc, char** argv) {
    loggen::Shape shape = loggen::Shape::Standard;
    if (argc > 1 && std::string_view(argv[1]) == "--short-calls") {
        shape = loggen::Shape::ShortCalls;
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--short-calls] DIR MB_PER_NODE [NODES]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    if (dir.back() != '/') dir += '/';
    const int64_t perNode = std::atoll(argv[2]) * 1024 * 1024;
    const int nodes = argc > 3 ? std::atoi(argv[3]) : 10;
    const loggen::Site site = loggen::Generate(dir, nodes, perNode, 7, shape);
    if (site.mcm.empty()) {
        std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("%lld bytes in %d nodes\n", static_cast<long long>(site.bytes), nodes);
    return 0;
}
