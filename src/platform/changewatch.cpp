/*
 * Tells readers when files they asked about may have changed, by setting a flag in a Reader shared
 * with their FileWatch. Calls to poll take the kernel's events and, every kCheckMs, compare the
 * directories themselves with what was last seen. A directory without a kernel watch has its
 * readers flagged at each poll instead. Readers are held weakly here, so an abandoned one is
 * dropped at the next check, together with its directory if it was the last.
 */
#include "platform/changewatch.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/ascii.h"
#include "platform/filesystem.h"

namespace platform {

namespace {

// Brings spellings of one directory to one key: "out//" becomes "out" and an empty name ".". The
// root "/" keeps its slash.
std::string keyOf(const std::string& dir) {
    std::string key = dir.empty() ? "." : dir;
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

// With since at 2147483647 and now wrapped to -2147483648 the difference is 1, not a huge negative
// number.
bool elapsed(int32_t since, int32_t now, int32_t ms) {
    // The counter wraps: the difference is taken in 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(since)) >= ms;
}

// Device and inode tell whether a path still leads to the same directory; the time moves when
// entries are added, removed or renamed.
struct DirStat {
    uint64_t device = 0, inode = 0;
    int64_t mtimeNs = 0;
};

std::optional<DirStat> statDirectory(const std::string& path) {
    struct stat st {};
    // A NUL inside the name would end the path early for stat, which would then look at another
    // place.
    if (holdsNul(path) || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return DirStat{st.st_dev, st.st_ino,
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace

ChangeWatch::ChangeWatch(std::unique_ptr<DirectoryWatcher> kernel, Clock now)
    : kernel_(std::move(kernel)), now_(std::move(now)), checkedAt_(now_()) {}

ChangeWatch::~ChangeWatch() = default;

FileWatch ChangeWatch::watch(const std::vector<WatchedPlace>& places) {
    auto reader = std::make_shared<watchdetail::Reader>();
    for (const WatchedPlace& place : places) {
        const std::string key = keyOf(place.dir);
        // A directory already known keeps its entry, so several readers share one kernel watch.
        const auto [it, added] = dirs_.try_emplace(key);
        if (added) startWatching(key, it->second);
        Interest r{reader, {}};
        for (const std::string& name : place.names)
            r.names.push_back(upperAscii(name));
        it->second.readers.push_back(std::move(r));
    }
    return FileWatch(std::move(reader));
}

bool ChangeWatch::watched(const std::string& dir) const {
    const auto it = dirs_.find(keyOf(dir));
    return it != dirs_.end() && it->second.watch.has_value();
}

bool ChangeWatch::quiet() const {
    return std::all_of(dirs_.begin(), dirs_.end(),
                       [](const auto& d) { return d.second.watch.has_value(); });
}

bool ChangeWatch::anyDue() const {
    // Settling readers count as due because the next poll will flag them.
    if (!settling_.empty()) return true;
    for (const auto& [dir, d] : dirs_)
        for (const Interest& r : d.readers)
            if (const auto reader = r.reader.lock(); reader && reader->changed) return true;
    return false;
}

void ChangeWatch::poll() {
    // Runs before new events are taken, so a reader that is put into settling_ below waits until
    // the next poll.
    for (const auto& settled : settling_)
        if (const auto reader = settled.lock()) reader->changed = true;
    settling_.clear();
    if (kernel_) {
        events_.clear();
        kernel_->take(events_);
        for (const DirectoryEvent& event : events_)
            dispatch(event);
    }
    const int32_t now = now_();
    if (elapsed(checkedAt_, now, kCheckMs)) {
        check();
        checkedAt_ = now;
    }
    // Comes after the check, which may have gained or lost watches.
    for (auto& [dir, d] : dirs_)
        if (!d.watch) touchAll(d);
}

void ChangeWatch::dispatch(const DirectoryEvent& event) {
    if (event.kind == DirectoryEvent::Kind::overflow) {
        // Lost events may have been anyone's.
        for (auto& [dir, d] : dirs_)
            touchAll(d);
        return;
    }
    const auto at = dirOf_.find(event.watch);
    // An event can still arrive for a watch that was dropped; it no longer belongs to a directory.
    if (at == dirOf_.end()) return;
    Directory& d = dirs_.at(at->second);
    if (event.kind == DirectoryEvent::Kind::gone) {
        // Polled until the check finds a directory there again.
        dirOf_.erase(at);
        d.watch.reset();
        touchAll(d);
        return;
    }
    d.eventSinceCheck = true;
    touchReaders(d, upperAscii(event.name), event.kind == DirectoryEvent::Kind::changed);
}

void ChangeWatch::touchReaders(Directory& d, const std::string& name, bool now) {
    for (const Interest& r : d.readers) {
        // No names means interest in the whole directory. The names were put in upper case in
        // watch and the event's name in dispatch, so they match whatever the case of ASCII
        // letters.
        if (!r.names.empty() && std::find(r.names.begin(), r.names.end(), name) == r.names.end())
            continue;
        if (!now) {
            settling_.push_back(r.reader);
            continue;
        }
        // Closed: due now, and the look it brings sees the whole file.
        std::erase_if(settling_, [&](const std::weak_ptr<watchdetail::Reader>& s) {
            // Two weak pointers share an owner when neither sorts before the other. Unlike a
            // comparison of locked pointers, this also holds once the reader is gone.
            return !s.owner_before(r.reader) && !r.reader.owner_before(s);
        });
        if (const auto reader = r.reader.lock()) reader->changed = true;
    }
}

void ChangeWatch::startWatching(const std::string& dir, Directory& d) {
    if (!kernel_) return;
    const std::string path = resolveExisting(dir);
    // Watched first, then its time taken: a change in between shows as a change.
    d.watch = kernel_->add(path);
    if (d.watch) dirOf_[*d.watch] = dir;
    const std::optional<DirStat> st = statDirectory(path);
    d.device = st ? st->device : 0;
    d.inode = st ? st->inode : 0;
    d.mtimeNs = st ? st->mtimeNs : 0;
    d.eventSinceCheck = false;
    d.misses = 0;
}

void ChangeWatch::stopWatching(Directory& d) {
    if (!d.watch) return;
    // The watch number is needed for both removals, so it is reset last.
    kernel_->remove(*d.watch);
    dirOf_.erase(*d.watch);
    d.watch.reset();
}

void ChangeWatch::check() {
    for (auto it = dirs_.begin(); it != dirs_.end();) {
        Directory& d = it->second;
        std::erase_if(d.readers, [](const Interest& r) { return r.reader.expired(); });
        if (d.readers.empty()) {
            stopWatching(d);
            it = dirs_.erase(it);
            continue;
        }
        const std::optional<DirStat> st = statDirectory(resolveExisting(it->first));
        // True only if st holds a value, which is why the last branch below may use st without
        // testing it.
        const bool same = st && st->device == d.device && st->inode == d.inode;
        if (!d.watch) {
            // Back, or replaced: watched again. One that kept its events to itself
            // is tried again only as another directory.
            if (st && kernel_ && !(d.silent && same)) {
                d.silent = false;
                startWatching(it->first, d);
                touchAll(d);
            }
        } else if (!same) {
            // Replaced under its path (a parent renamed): the watch sees the old one.
            stopWatching(d);
            startWatching(it->first, d);
            touchAll(d);
        } else {
            // An event since the last check accounts for a new time and shows that the watch
            // works, so counting starts again.
            if (d.eventSinceCheck) {
                d.misses = 0;
            } else if (st->mtimeNs != d.mtimeNs) {
                touchAll(d);
                // A time that moved without an event is a miss. The first one only flags the
                // readers; a second, with no event in between, gives up the watch, and from then
                // on the directory is polled.
                if (++d.misses >= 2) {
                    stopWatching(d);
                    d.silent = true;
                }
            }
            // Stored after each check, so one change is not counted as a miss twice.
            d.mtimeNs = st->mtimeNs;
            d.eventSinceCheck = false;
        }
        ++it;
    }
}

// Ignores the names asked for, since its callers know only that something may have changed.
void ChangeWatch::touchAll(Directory& d) {
    for (const Interest& r : d.readers)
        if (const auto reader = r.reader.lock()) reader->changed = true;
}

}  // namespace platform
