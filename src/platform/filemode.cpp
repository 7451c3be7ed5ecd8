/*
 * Works out permission bits for new files: group read and write join the mode where the directory
 * lets its group write, and the umask comes from /proc, or failing that from a brief set and
 * restore.
 */
#include "platform/filemode.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/filesystem.h"

namespace platform {

namespace {

// A directory whose status could not be read adds nothing. With mode 0 the result is the extra
// bits alone: 0060 or 0.
mode_t shared(bool known, const struct stat& dir, mode_t mode) {
    if (known && (dir.st_mode & S_IWGRP) != 0) mode |= S_IRGRP | S_IWGRP;
    return mode;
}

}  // namespace

mode_t sharedWithGroup(const std::string& path, mode_t mode) {
    const std::string dir = directoryOf(path);
    struct stat st {};
    return shared(::stat(dir.empty() ? "." : dir.c_str(), &st) == 0, st, mode);
}

mode_t sharedWithGroupOf(int dirFd, mode_t mode) {
    struct stat st {};
    return shared(::fstat(dirFd, &st) == 0, st, mode);
}

mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    // Kernels before 4.7 do not say; then the set-and-restore it has to be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace platform
