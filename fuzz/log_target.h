#pragma once
// The log analysers as the program runs them: the bytes as a log file, its lines read as
// the format reads them, on the calling thread.

#include <string>
#include <system_error>

#include "fuzz/fuzz_input.h"
#include "logs/analysis.h"
#include "logs/logentrycollection.h"
#include "logs/logformat.h"

namespace fuzz {

inline void analyseLog(const logs::LogFormat& format, const uint8_t* data, size_t size) {
    Input in(data, size);
    const int node = 1 + in.byte() % 10;
    const platform::LocalDateTime today = in.dateTime();
    const std::string_view log = in.rest();
    const std::string path = scratch().write("node.log", log);

    logs::NodeLogNames names;
    names[static_cast<size_t>(node - 1)] = path;
    // No worker thread: the analysis reads the log itself.
    const logs::ThreadStarter noThreads = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    logs::TLogEntryCollection entries;
    logs::analyzeLogsParallel(logs::onlyFormat(format, names), node, today, entries, nullptr, 0,
                              noThreads);

    const auto end = static_cast<int64_t>(log.size());
    for (size_t i = 0; i < entries.count(); ++i) {
        const logs::TLogEntry& e = entries.at(i);
        check(0 <= e.StartPos && e.StartPos <= e.EndPos && e.EndPos <= end,
              "an entry's range lies within the log");
        check(e.Node == node, "an entry belongs to the log's node");
        if (i > 0) check(logs::compareEntries(&entries.at(i - 1), &e) <= 0, "entries stay sorted");
    }
}

}  // namespace fuzz
