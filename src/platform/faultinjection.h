#pragma once
// Fault injection for tests: while a ScopedFault lives, the chosen file operation
// fails, with the chosen errno, for every path its predicate accepts. A root user
// (as in CI) passes every permission check, so a test cannot make a delete fail
// any other way. Faults nest; the newest matching one answers. Not thread-safe:
// set faults from the thread that runs the operations. Unused, a hook costs a
// call and the test of one pointer.

#include <functional>
#include <string_view>

namespace platform {

// The operations that ask injectedFault before they act; others join by adding a
// value here and the call in their function.
enum class FileOp {
    openFile,   // File::open in any mode (a file gone since it was listed: ENOENT)
    readFile,   // File::read gives only the first half asked, as a file being cut does
    writeFile,  // File::write and replaceFile stop after the first half (a disk filling up)
    syncFile,   // the flush to disk of a file that copyFile or replaceFile writes
    removeFile,
    createTemporary,  // the temporary file beside a file that copyFile or replaceFile replaces
    listDirectory,    // reading a directory's names for a search without regard to case
    renameFile,       // renameFile, by the name it renames
    replaceTarget,    // the temporary file of copyFile or replaceFile taking the target's place
    makeDirectory,    // makeDirectories, by the path it makes
};

class ScopedFault {
  public:
    using PathPredicate = std::function<bool(std::string_view path)>;

    ScopedFault(FileOp op, PathPredicate matches, int error);
    ~ScopedFault();
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;

    // How often this fault made an operation fail.
    int hits() const { return hits_; }

  private:
    friend bool injectedFault(FileOp op, std::string_view path);

    FileOp op_;
    PathPredicate matches_;
    int error_;
    int hits_ = 0;
    ScopedFault* outer_;  // the fault that was newest before this one
};

// For the platform's own operations: true, with errno set, when a fault says the
// operation on this path (as the caller gave it) fails.
bool injectedFault(FileOp op, std::string_view path);

}  // namespace platform
