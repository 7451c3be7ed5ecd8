#pragma once
// What `loglens --check-config` says of a site before the monitor runs on it.

#include <optional>
#include <string>

#include "platform/drivemap.h"

namespace config {

// A warning when the BBS's semaphore directory (from CONFIG.RA, which the BBS's
// user may write) lies outside its RA directory: the monitor creates, truncates and
// deletes files of fixed names there. Not an error: some sites keep it on a RAM
// disk. Both directories are compared as the system resolves them (links, "..").
std::optional<std::string> semaphoreDirWarning(const std::string& raDir,
                                               const std::string& raSemDir,
                                               const platform::DriveMap& drives);

}  // namespace config
