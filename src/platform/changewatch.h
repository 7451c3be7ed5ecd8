#pragma once
// The program's one watcher of the site's directories. A reader (a line window,
// the fake node's message file, the list of calls) names the files it reads, by
// directory; it looks at them again only when one of them changed. The kernel tells
// of changes (DirectoryWatcher); a directory it does not watch (missing, on a file
// system that sends no events, removed or replaced, beyond the limit of watches) is
// polled: its readers look at every pass, as without a watcher, until it can be
// watched again. Every few seconds each directory's identity and time are checked:
// a replaced directory is watched anew, and a change no event told of counts as one
// (twice in a row and the directory is polled: its events do not come). A file made
// or written but not yet closed makes its readers due only at the next pass, so
// that its writer has had the time to write it whole.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/directorywatcher.h"

namespace platform {

// Files a reader reads: names in dir (any case, no "/"); no names means every entry.
struct WatchedPlace {
    std::string dir;  // "" is the working directory
    std::vector<std::string> names;
};

namespace watchdetail {
struct Reader {
    bool changed = true;  // a new reader looks first
};
}  // namespace watchdetail

// A reader's share of the watcher. One made without a watcher is always due, so code
// that may run without one looks every time, as it always did.
class FileWatch {
  public:
    FileWatch() = default;
    // One of the files may have changed since the last look.
    bool due() const { return !reader_ || reader_->changed; }
    // The reader looks now: what changes from here on makes it due again.
    void looked() {
        if (reader_) reader_->changed = false;
    }

  private:
    friend class ChangeWatch;
    explicit FileWatch(std::shared_ptr<watchdetail::Reader> reader) : reader_(std::move(reader)) {}
    std::shared_ptr<watchdetail::Reader> reader_;
};

class ChangeWatch {
  public:
    using Clock = std::function<int32_t()>;  // milliseconds, wrapping
    static constexpr int32_t kCheckMs = 5000;

    // kernel: none polls every directory. now: msCount in the program.
    explicit ChangeWatch(std::unique_ptr<DirectoryWatcher> kernel, Clock now);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // The readers' handle lives as long as the reader; the watcher may go first.
    FileWatch watch(const std::vector<WatchedPlace>& places);
    // At every idle pass: takes what the kernel told, makes the readers of polled
    // directories due, and every kCheckMs checks the directories.
    void poll();

    // Whether the kernel watches dir now (else it is polled).
    bool watched(const std::string& dir) const;
    // Every directory is watched: readers become due only by what the kernel tells,
    // which the descriptor announces (-1 without a kernel).
    bool quiet() const;
    int descriptor() const { return kernel_ ? kernel_->descriptor() : -1; }
    // A reader is due and has not looked yet, or will be at the next pass.
    bool anyDue() const;

  private:
    // A reader's names in one directory.
    struct Interest {
        std::weak_ptr<watchdetail::Reader> reader;
        std::vector<std::string> names;  // upper case
    };
    struct Directory {
        std::optional<int> watch;
        bool silent = false;  // changed twice without an event: polled while it stays
        uint64_t device = 0, inode = 0;
        int64_t mtimeNs = 0;
        bool eventSinceCheck = false;
        int misses = 0;
        std::vector<Interest> readers;
    };

    void dispatch(const DirectoryEvent& event);
    // The readers of the name in d, made due now or at the next pass.
    void touchReaders(Directory& d, const std::string& name, bool now);
    void startWatching(const std::string& dir, Directory& d);
    void stopWatching(Directory& d);
    void check();
    static void touchAll(Directory& d);

    std::unique_ptr<DirectoryWatcher> kernel_;
    Clock now_;
    int32_t checkedAt_;
    std::map<std::string, Directory> dirs_;  // by path as given, without a final "/"
    std::map<int, std::string> dirOf_;       // watch -> path
    std::vector<DirectoryEvent> events_;
    std::vector<std::weak_ptr<watchdetail::Reader>> settling_;  // due at the next pass
};

}  // namespace platform
