// bench_listcalls DIR [NODES]: the --list-calls analysis over DIR/MCMAIL<n>.LOG and
// DIR/RA<n>.LOG, list lines to standard output; the peak resident memory and the number
// of calls go to standard error.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "logs/listcalls.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [NODES]\n", argv[0]);
        return 2;
    }
    std::ios::sync_with_stdio(false);
    std::string dir = argv[1];
    if (dir.back() != '/') dir += '/';
    const int nodes = argc > 2 ? std::atoi(argv[2]) : 10;
    logs::NodeLogNames mcm, ra;
    for (int n = 1; n <= nodes && n <= logs::kMaxLogNodes; ++n) {
        mcm[static_cast<size_t>(n - 1)] = dir + "MCMAIL" + std::to_string(n) + ".LOG";
        ra[static_cast<size_t>(n - 1)] = dir + "RA" + std::to_string(n) + ".LOG";
    }
    const size_t calls = logs::listCalls(logs::perNodeLogs(mcm, ra), nodes, platform::localNow(),
                                         std::cout, std::cerr);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "calls %zu peak_rss_kb %ld\n", calls, usage.ru_maxrss);
    return 0;
}
