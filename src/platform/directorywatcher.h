#pragma once
// What the kernel tells of changes in directories, behind an interface that tests
// can script. ChangeWatch (changewatch.h) builds the program's one watcher on it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DirectoryEvent {
    enum class Kind {
        changed,   // an entry was written and closed, touched, renamed or deleted
        changing,  // an entry was made or written and may still be open for writing
        gone,      // the watch ended: the directory was removed or moved away
        overflow,  // events were lost (the kernel's queue overflowed); watch is -1
    };
    Kind kind = Kind::changed;
    int watch = -1;
    std::string name;  // the entry, for changed
};

class DirectoryWatcher {
  public:
    virtual ~DirectoryWatcher() = default;
    // Starts watching the directory path: the watch's number, or none with errno set
    // (ENOSPC: the limit of watches is reached; EOPNOTSUPP: its file system sends no
    // events for changes made elsewhere, a network file system for one; ENOENT ...).
    virtual std::optional<int> add(const std::string& path) = 0;
    virtual void remove(int watch) = 0;
    // Appends what happened since the last call, without waiting.
    virtual void take(std::vector<DirectoryEvent>& events) = 0;
    // Readable while events wait to be taken, for a wait on it; -1 for none.
    virtual int descriptor() const { return -1; }
};

// The kernel's watcher (inotify); none when it cannot be had (no descriptor left).
std::unique_ptr<DirectoryWatcher> makeInotifyWatcher();

// Whether a file system of this statfs type tells a local watcher of every change:
// network and user-space file systems change under it without a word.
bool fileSystemSendsEvents(long type);

}  // namespace platform
