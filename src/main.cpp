// Start-up, event loop and shutdown of the monitor.

#include <clocale>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "app/startup.h"
#include "platform/system.h"
#include "tv/backends/ncursesbackend.h"

namespace {
// Each line goes through "%s", so a percent sign in it is printed as it stands.
void printLines(std::FILE* stream, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        std::fprintf(stream, "%s\n", line.c_str());
    std::fflush(stream);
}
}  // namespace

int main(int argc, char** argv) {
    // Must precede the backend: ncurses takes the character encoding from the program's locale.
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--check-config")
        return app::runCheckConfig(platform::programDirectory(), platform::getEnv,
                                   platform::localNow(), std::cout, std::cerr);
    if (!args.empty() && args[0] == "--list-calls") {
        // Has to come before any output on the standard streams; std::cout then buffers by itself
        // instead of going through stdio.
        std::ios::sync_with_stdio(false);
        return app::runListCalls(platform::programDirectory(), platform::getEnv,
                                 platform::localNow(), std::cout, std::cerr,
                                 {args.begin() + 1, args.end()});
    }
    app::StartupOutcome outcome = app::prepareStartup(
        args, platform::getEnv, platform::programDirectory(), platform::localNow());
    // Both lists are printed before the site check, so messages also appear when start-up stops
    // here, and they are flushed before ncurses takes over the screen.
    printLines(stdout, outcome.out);
    printLines(stderr, outcome.err);
    if (!outcome.site) return outcome.exitCode;
    // The terminal first: without one (cron, no controlling terminal, an
    // unknown TERM) the program ends before it writes anything to the site.
    std::unique_ptr<tv::TNcursesBackend> backend;
    try {
        backend = std::make_unique<tv::TNcursesBackend>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "loglens: %s\n", e.what());
        return 1;
    }
    // The site is moved out, so outcome.site must not be used afterwards; the backend outlives the
    // monitor's run.
    return app::runMonitor(*backend, std::move(*outcome.site));
}
