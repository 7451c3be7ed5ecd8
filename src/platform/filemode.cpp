#include "platform/filemode.h"

#include <sys/stat.h>

#include "platform/filesystem.h"

namespace platform {

mode_t sharedWithGroup(const std::string& path, mode_t mode) {
    const std::string dir = directoryOf(path);
    struct stat st {};
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) == 0 && (st.st_mode & S_IWGRP) != 0)
        mode |= S_IRGRP | S_IWGRP;
    return mode;
}

}  // namespace platform
