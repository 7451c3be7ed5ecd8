#include "platform/dircache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/ascii.h"
#include "platform/faultinjection.h"
#include "platform/statmemo.h"

namespace platform {

namespace {

constexpr size_t kMaxDirectories = 64;
// A change within the same tick of the file system's clock leaves the time as it
// was; a listing is trusted for good only once the directory's time lies this far
// back. Until then it is read again, but not more often than every kRelistNs, so
// that a directory the mailer changes every second costs no scan per look.
constexpr int64_t kSettleNs = 2'000'000'000;
constexpr int64_t kRelistNs = 200'000'000;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Identity&) const = default;
};

struct Name {
    std::string upper;  // the key: ASCII letters in upper case
    std::string spelled;
    auto operator<=>(const Name&) const = default;
};

struct Listing {
    std::string dir;
    Identity identity;
    std::vector<Name> names;  // sorted: of the names equal but for case, the smallest first
    bool settled = false;     // listed when the directory's time lay kSettleNs back
    int64_t listedAtNs = 0;
    uint64_t lastUse = 0;
};

int64_t nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int64_t nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

bool readNames(const std::string& dir, std::vector<Name>& names) {
    if (injectedFault(FileOp::listDirectory, dir)) return false;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return false;
    names.clear();
    while (const dirent* e = ::readdir(d))
        names.push_back({upperAscii(e->d_name), e->d_name});
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return true;
}

std::string firstMatch(const std::vector<Name>& names, std::string_view name) {
    Name wanted{upperAscii(name), {}};
    const auto it = std::lower_bound(names.begin(), names.end(), wanted);
    return it != names.end() && it->upper == wanted.upper ? it->spelled : std::string();
}

class DirectoryCache {
  public:
    std::optional<std::string> find(const std::string& dir, std::string_view name) {
        struct stat st {};
        if (!memoStat(dir, st)) return std::nullopt;
        const Identity identity{st.st_dev, st.st_ino, nanoseconds(st.st_mtim)};
        const std::lock_guard lock(mutex_);
        Listing& listing = slotFor(dir);
        listing.lastUse = ++uses_;
        const int64_t now = nowNs();
        if (listing.identity == identity && listing.dir == dir &&
            (listing.settled || now - listing.listedAtNs < kRelistNs))
            return firstMatch(listing.names, name);
        if (!readNames(dir, listing.names)) {
            listing = Listing{};
            return std::nullopt;
        }
        listing.dir = dir;
        listing.identity = identity;
        // Listed too soon after a change: the next change may keep this time.
        listing.settled = now - identity.mtimeNs >= kSettleNs;
        listing.listedAtNs = now;
        return firstMatch(listing.names, name);
    }

  private:
    // The listing of dir, else a new one, else the least recently used.
    Listing& slotFor(const std::string& dir) {
        for (Listing& l : listings_) {
            if (l.dir == dir) return l;
        }
        if (listings_.size() < kMaxDirectories) return listings_.emplace_back();
        return *std::min_element(
            listings_.begin(), listings_.end(),
            [](const Listing& a, const Listing& b) { return a.lastUse < b.lastUse; });
    }

    std::mutex mutex_;
    std::vector<Listing> listings_;
    uint64_t uses_ = 0;
};

}  // namespace

std::optional<std::string> findIgnoringCase(const std::string& dir, std::string_view name) {
    // One cache for the process: it mirrors the file system, never a result of
    // ours, and every caller asks the same directories.
    static DirectoryCache cache;
    return cache.find(dir.empty() ? "." : dir, name);
}

}  // namespace platform
