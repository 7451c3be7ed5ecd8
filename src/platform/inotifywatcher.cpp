/*
 * Watches directories through Linux inotify and turns the kernel's events into DirectoryEvents.
 * Callers deal in watch numbers handed out here; two maps, kept in step, lead from such a number
 * to the kernel's watch and from that watch to the numbers sharing it. add fills both maps, take
 * drains the descriptor and passes what it reads through them, and remove or the end of a
 * directory clears them. File system types in the table at the end are refused before a watch is
 * made.
 */
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/directorywatcher.h"
#include "platform/filesystem.h"

namespace platform {

namespace {

// What changes a directory's entries or a file's content, times or name.
constexpr uint32_t kMask = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE |
                           IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                           IN_ONLYDIR | IN_EXCL_UNLINK;

class InotifyWatcher : public DirectoryWatcher {
  public:
    explicit InotifyWatcher(int fd) : fd_(fd) {}
    // Closing the descriptor also drops the kernel's watches, so they need no removal one by one.
    ~InotifyWatcher() override { ::close(fd_); }
    InotifyWatcher(const InotifyWatcher&) = delete;
    InotifyWatcher& operator=(const InotifyWatcher&) = delete;

    std::optional<int> add(const std::string& path) override {
        if (holdsNul(path)) return std::nullopt;
        struct statfs fs {};
        if (::statfs(path.c_str(), &fs) != 0) return std::nullopt;
        if (!fileSystemSendsEvents(static_cast<long>(fs.f_type))) {
            // No system call failed here, so errno is set by hand to tell this refusal from the
            // others.
            errno = EOPNOTSUPP;
            return std::nullopt;
        }
        // For a directory already watched the kernel returns the number it gave before. IN_ONLYDIR
        // makes a path that is no directory fail with ENOTDIR.
        const int wd = ::inotify_add_watch(fd_, path.c_str(), kMask);
        if (wd < 0) return std::nullopt;
        // Two paths of one directory share the kernel's watch; each gets its own number.
        const int watch = next_++;
        owners_[wd].push_back(watch);
        kernelOf_[watch] = wd;
        return watch;
    }

    void remove(int watch) override {
        const auto it = kernelOf_.find(watch);
        if (it == kernelOf_.end()) return;
        const int wd = it->second;
        kernelOf_.erase(it);
        std::vector<int>& owners = owners_[wd];
        owners.erase(std::remove(owners.begin(), owners.end(), watch), owners.end());
        // The kernel's watch goes only with its last owner: with owners {1, 2}, remove(1) leaves
        // {2}, and events still arrive for 2.
        if (owners.empty()) {
            owners_.erase(wd);
            ::inotify_rm_watch(fd_, wd);
        }
    }

    void take(std::vector<DirectoryEvent>& events) override {
        alignas(inotify_event) std::array<char, 16384> buffer;
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got <= 0) {
                if (got < 0 && errno == EINTR) continue;
                return;  // EAGAIN: nothing more
            }
            for (ssize_t at = 0; at < got;) {
                inotify_event e;
                std::memcpy(&e, buffer.data() + at, sizeof e);
                const char* name = buffer.data() + at + sizeof e;
                // len counts the NULs that pad the name: a 16-byte header with len 16 moves on by
                // 32 bytes, while strnlen below cuts the name "a.msg" to its 5 letters.
                at += static_cast<ssize_t>(sizeof e + e.len);
                handle(e, e.len > 0 ? std::string(name, ::strnlen(name, e.len)) : std::string(),
                       events);
            }
        }
    }

    int descriptor() const override { return fd_; }

  private:
    void handle(const inotify_event& e, std::string name, std::vector<DirectoryEvent>& events) {
        if (e.mask & IN_Q_OVERFLOW) {
            // Events were lost for no watch in particular. -1 cannot be taken for a watch, as the
            // numbers start at 1.
            events.push_back({DirectoryEvent::Kind::overflow, -1, {}});
            return;
        }
        const auto it = owners_.find(e.wd);
        if (it == owners_.end()) return;  // a watch removed, its last words
        if (e.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            // A moved directory still sends events, from wherever it went now.
            for (const int watch : it->second) {
                events.push_back({DirectoryEvent::Kind::gone, watch, {}});
                kernelOf_.erase(watch);
            }
            // With IN_IGNORED the kernel has already dropped its watch. Otherwise it is dropped
            // here, and the IN_IGNORED that follows finds no owner and is passed over.
            if (!(e.mask & IN_IGNORED)) ::inotify_rm_watch(fd_, e.wd);
            owners_.erase(it);
            return;
        }
        // A file made or written may still be open: its writer has not said its last.
        const auto kind = (e.mask & (IN_CREATE | IN_MODIFY)) ? DirectoryEvent::Kind::changing
                                                             : DirectoryEvent::Kind::changed;
        for (const int watch : it->second)
            events.push_back({kind, watch, name});
    }

    int fd_;
    int next_ = 1;
    std::map<int, std::vector<int>> owners_;  // kernel's watch -> ours
    std::map<int, int> kernelOf_;
};

}  // namespace

std::unique_ptr<DirectoryWatcher> makeInotifyWatcher() {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<InotifyWatcher>(fd);
}

// A type missing from the table counts as one that sends events, so an unknown file system is
// watched.
bool fileSystemSendsEvents(long type) {
    // statfs(2)'s magic numbers: NFS, SMB, CIFS, SMB2, FUSE, Coda, AFS (two), Ceph,
    // 9P, NCP, OCFS2, GFS2, Lustre.
    static constexpr std::array<unsigned long, 14> kSilent = {
        0x6969,     0x517B,     0xFF534D42, 0xFE534D42, 0x65735546, 0x73757245, 0x5346414F,
        0x6B414653, 0x00C36400, 0x01021997, 0x564C,     0x7461636F, 0x01161970, 0x0BD00BD0};
    // Cut to 32 bits because a signed 32-bit f_type is widened with its sign: 0xFF534D42 would
    // arrive as 0xFFFFFFFFFF534D42 in a 64-bit long and match no entry.
    const auto t = static_cast<unsigned long>(type) & 0xFFFFFFFFUL;
    return std::find(kSilent.begin(), kSilent.end(), t) == kSilent.end();
}

}  // namespace platform
