#include "logs/logwatch.h"

#include <algorithm>

namespace logs {

namespace {

bool sameFile(const std::optional<platform::FileStat>& a,
              const std::optional<platform::FileStat>& b) {
    if (!a || !b) return a.has_value() == b.has_value();
    return a->size == b->size && a->mtimeNs == b->mtimeNs && a->device == b->device &&
           a->inode == b->inode;
}

// The directory of a log, whose modification time changes when a file appears in it.
std::optional<platform::FileStat> directoryOf(const std::string& name) {
    const std::string directory = platform::directoryOf(name);
    return platform::statFile(directory.empty() ? "." : directory);
}

}  // namespace

LogChangeWatch::LogChangeWatch(const FormatLogNames& logNames, int maxNodes) {
    const int nodes = std::clamp(maxNodes, 0, kMaxLogNodes);
    for (const NodeLogNames& names : logNames)
        for (int n = 0; n < nodes; ++n) {
            const auto& name = names[static_cast<size_t>(n)];
            if (!name || name->empty()) continue;
            Log log;
            log.name = *name;
            find(log);
            logs_.push_back(std::move(log));
        }
}

void LogChangeWatch::find(Log& log) {
    log.spelled = platform::resolveExisting(log.name);
    log.file = platform::statFile(log.spelled);
    log.directory.reset();
    if (!log.file) log.directory = directoryOf(log.name);
}

bool LogChangeWatch::lookAgain(Log& log) {
    if (log.file) {
        const std::optional<platform::FileStat> now = platform::statFile(log.spelled);
        if (sameFile(now, log.file)) return false;
        find(log);  // grown, replaced, or gone
        return true;
    }
    if (sameFile(directoryOf(log.name), log.directory)) return false;
    find(log);
    return log.file.has_value();
}

std::vector<platform::WatchedPlace> LogChangeWatch::places() const {
    std::vector<platform::WatchedPlace> places;
    for (const Log& log : logs_) {
        const std::string directory = platform::directoryOf(log.name);
        auto place =
            std::find_if(places.begin(), places.end(),
                         [&](const platform::WatchedPlace& p) { return p.dir == directory; });
        if (place == places.end()) place = places.insert(places.end(), {directory, {}});
        place->names.push_back(platform::fileNameOf(log.name));
    }
    return places;
}

void LogChangeWatch::noteChanges() {
    if (!watch_.due()) return;
    noted_ = true;
    watch_.looked();
}

bool LogChangeWatch::changed() {
    noteChanges();
    if (!noted_) return false;
    noted_ = false;
    bool any = false;
    for (Log& log : logs_)
        any = lookAgain(log) || any;
    return any;
}

}  // namespace logs
