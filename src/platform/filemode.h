#pragma once
// The mode of a file we create, shared by File::open and the replacing writers.

#include <sys/types.h>

#include <string>

namespace platform {

// mode plus group read/write where the directory of path is group-writable: the
// mailer and the BBS may run as other users of that group, whatever our umask.
mode_t sharedWithGroup(const std::string& path, mode_t mode);
// The same for a file in the open directory dirFd.
mode_t sharedWithGroupOf(int dirFd, mode_t mode);

// The process's umask, read without changing it (another thread may be creating a
// file at this moment).
mode_t currentUmask();

}  // namespace platform
