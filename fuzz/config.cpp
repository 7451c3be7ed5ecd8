// LOGLENS.CFG: any bytes become lines of at most the longest line, and settings.

#include <string>
#include <vector>

#include "config/configreader.h"
#include "fuzz/fuzz_input.h"

// Takes a start time from the input, splits the remaining bytes into configuration lines and
// parses them, checking the limits on line length, total size and node count along the way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const platform::LocalDateTime start = in.dateTime();
    const std::string_view bytes = in.rest();
    const std::vector<std::string> lines = config::configLines(bytes);
    size_t held = 0;
    for (const std::string& line : lines) {
        fuzz::check(line.size() <= config::kMaxConfigLine, "a line is at most the longest line");
        held += line.size();
    }
    // A larger sum would mean that splitting had repeated or invented bytes.
    fuzz::check(held <= bytes.size(), "the lines hold no more than the file");
    const config::Settings settings = config::parseConfig(lines, start, "/bin/sh");
    fuzz::check(settings.maxNodes <= config::kNodeCount, "MAXNODES stays within the table");
    return 0;
}
