#pragma once
// The one way the line watcher looks a file of a line up (mailer's or BBS's side),
// so that the platform's cached directory listings serve every tick.

#include <optional>
#include <string>
#include <string_view>

#include "platform/drivemap.h"
#include "platform/filesystem.h"

namespace linewatch {

// A regular file of the site as found: its path (any case of it names the file, as
// for every platform operation) and its status.
struct FoundFile {
    std::string path;
    platform::FileStat stat;
};
// The file dir + name: the exact name first, then the name in any case. Directories
// and other entries do not count; permissions do not matter (existence is enough:
// the mailer and the BBS may make their flags as other users with umask 077).
std::optional<FoundFile> findLineFile(const std::string& dir, std::string_view name,
                                      const platform::DriveMap* drives);

}  // namespace linewatch
