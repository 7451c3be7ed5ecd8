#pragma once
// What the system says of an entry, in the form the rest of the program reads.

#include <sys/stat.h>

#include <string_view>

#include "platform/filesystem.h"

namespace platform {

// The status of the entry called name (its first letter tells a hidden one).
FileStat fileStatOf(const struct stat& st, std::string_view name);

// The same file, by device and inode, whatever its names.
inline bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace platform
