#pragma once
// Feeding log lines to the analysers in tests: each line as read, counted with its CR LF.

#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "logs/analysis.h"
#include "logs/logentry.h"
#include "logs/logentrycollection.h"
#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"
#include "platform/clock.h"

namespace logtest {

// The analysis's today in tests: every day of 2024 lies before it.
inline constexpr platform::LocalDateTime kToday{.year = 2024, .month = 12, .day = 31};

struct Fed {
    std::vector<std::unique_ptr<logs::TLogEntry>> entries;
    std::vector<int64_t> lineStarts;  // offset of each line
    int64_t size = 0;
};

template <class Machine>
Fed feedLines(const std::vector<std::string>& lines, int node = 1,
              const platform::LocalDateTime& today = kToday) {
    Fed fed;
    Machine machine(node, today, [&fed](std::unique_ptr<logs::TLogEntry> e) {
        fed.entries.push_back(std::move(e));
    });
    for (const std::string& line : lines) {
        fed.lineStarts.push_back(fed.size);
        machine.feed(line, static_cast<int64_t>(line.size()) + 2);
        fed.size += static_cast<int64_t>(line.size()) + 2;
    }
    machine.finish(fed.size);
    return fed;
}

inline std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Starts threads as the system does until startable were started, then fails as at the
// process limit; counts them in started.
inline logs::ThreadStarter limitedThreadStarter(int startable, int& started) {
    return [startable, &started](std::function<void()> work) {
        if (started == startable)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(work));
    };
}

// The collection's entries in its order, to compare whole.
inline std::vector<logs::TLogEntry> entriesOf(const logs::TLogEntryCollection& entries) {
    return {entries.begin(), entries.end()};
}

}  // namespace logtest

namespace logs {

// How a failed comparison shows an entry.
inline void PrintTo(const TLogEntry& e, std::ostream* out) {
    *out << int{e.FileIndex} << ' ' << int{e.Node} << ' ' << int{e.Kind} << ' ' << e.Date << ' '
         << e.Time << ' ' << e.Name << ' ' << e.StartPos << '-' << e.EndPos << " apart " << e.Apart
         << " result " << int{e.Result} << ' ' << e.Figures.filesSent << '/'
         << e.Figures.filesReceived << ' ' << e.Figures.bytesSent << '/' << e.Figures.bytesReceived;
}

}  // namespace logs
