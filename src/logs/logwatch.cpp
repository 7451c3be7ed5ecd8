/*
 * Tells whether the logs changed by comparing file status, without reading their content. The
 * constructor records the state of each log, and changed() compares against that record and renews
 * it, so a change is reported once. A log that exists is judged by its own status, a missing one
 * by its directory's. A watcher's notice is held in noted_ until the next changed(), which does
 * not look at the disk without one.
 */
#include "logs/logwatch.h"

#include <algorithm>

#include "platform/filematch.h"

namespace logs {

namespace {

bool sameFile(const std::optional<platform::FileStat>& a,
              const std::optional<platform::FileStat>& b) {
    // Missing both times counts as the same; appearing or vanishing is a change.
    if (!a || !b) return a.has_value() == b.has_value();
    // Device and inode tell a replaced file from the old one even when size and time agree.
    return a->size == b->size && a->mtimeNs == b->mtimeNs && a->device == b->device &&
           a->inode == b->inode;
}

// The directory of a log, whose modification time changes when a file appears in it.
std::optional<platform::FileStat> directoryOf(const std::string& name) {
    const std::string directory = platform::directoryOf(name);
    // A bare name such as "mail.log" has no directory part and lies in the current directory.
    return platform::statFile(directory.empty() ? "." : directory);
}

}  // namespace

LogChangeWatch::LogChangeWatch(const FormatLogNames& logNames, int maxNodes) {
    const int nodes = std::clamp(maxNodes, 0, kMaxLogNodes);
    for (size_t f = 0; f < logNames.size() && f < logFormats().size(); ++f)
        for (const LogSource& source : logNames[f]) {
            if (source.name.empty() || source.node > nodes) continue;  // as the analysis reads
            // The directory's status is taken before the files are matched below, so a file that
            // appears in between still makes the directory differ at the next look.
            if (logFormats()[f]->patterns)
                patterns_.push_back({source.name, directoryOf(source.name), {}});
            else
                logs_.push_back(logOf(source.name));
        }
    for (Pattern& pattern : patterns_)
        match(pattern);
}

LogChangeWatch::Log LogChangeWatch::logOf(const std::string& name) {
    Log log;
    log.name = name;
    find(log);
    return log;
}

void LogChangeWatch::match(Pattern& pattern) {
    pattern.files.clear();
    for (const std::string& name : platform::filesMatching(pattern.pattern))
        pattern.files.push_back(logOf(name));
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
        // Renews the record, spelling included, so the next call compares with the new state. If
        // the log is gone, its directory is recorded instead.
        find(log);  // grown, replaced, or gone
        return true;
    }
    if (sameFile(directoryOf(log.name), log.directory)) return false;
    // Another file in the directory may have caused the change. The new directory status is then
    // recorded, but false is returned while the log itself is still missing.
    find(log);
    return log.file.has_value();
}

std::vector<platform::WatchedPlace> LogChangeWatch::places() const {
    std::vector<platform::WatchedPlace> places;
    // A pattern's directory is watched whole: any name in it may be one of its files.
    for (const Pattern& pattern : patterns_)
        places.push_back({platform::directoryOf(pattern.pattern), {}});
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
    // Stays set over further passes until changed() takes it, so several notices become one look.
    // Without a watcher due() holds each time, and each changed() looks at the disk.
    noted_ = true;
    watch_.looked();
}

bool LogChangeWatch::changed() {
    noteChanges();
    if (!noted_) return false;
    // Cleared before looking, as the watcher's notice was, so that a later notice leads to another
    // look.
    noted_ = false;
    bool any = false;
    // lookAgain stands before the || so that it runs for each log. The other way round, the first
    // change would skip the rest, and their changes would be reported again in a later call.
    for (Log& log : logs_)
        any = lookAgain(log) || any;
    for (Pattern& pattern : patterns_) {
        // A file made, renamed or removed (a rotation) changes the directory: matched anew.
        std::optional<platform::FileStat> directory = directoryOf(pattern.pattern);
        // Any change of the directory counts, even when the pattern then matches the same files as
        // before.
        if (!sameFile(directory, pattern.directory)) {
            pattern.directory = std::move(directory);
            match(pattern);
            any = true;
            // match has just recorded the files' present state, so there is nothing older to
            // compare them with.
            continue;
        }
        for (Log& log : pattern.files)
            any = lookAgain(log) || any;
    }
    return any;
}

}  // namespace logs
