#pragma once
// The one writer that gives a file its whole new content, shared by replaceFile,
// copyFile and SiteDir.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes the new content to the descriptor, from its start.
using Content = std::function<bool(int fd)>;

// The file name (no "/") in the open directory dirFd (dirPath, for messages and
// faults) gets the content. The content goes to a hidden temporary file made
// exclusively beside it, which takes the name only once complete and on disk, so
// that a failure leaves the file as it was; where no such file can be made, the
// file is written in place. An existing file must be a regular file, not a link,
// with the owner's write permission (DOS read-only is refused); its successor keeps
// its owner (where permitted), group and mode. A new file gets 0666 plus
// newFileExtra less the umask, plus group read/write where the directory is
// group-writable; with like, it gets like's owner, group and read and write bits
// instead (the file whose content it takes over).
bool writeWholeAt(int dirFd, const std::string& dirPath, const std::string& name,
                  mode_t newFileExtra, const Content& content, const struct stat* like = nullptr);

// The rest of the open file in, block by block (target names the file for faults).
Content copyFrom(int in, const std::string& target);
// The bytes of content, which must outlive the write.
Content bytesOf(std::string_view content, const std::string& target);

}  // namespace platform
