#pragma once
// What the system says of an entry, in the form the rest of the program reads.

#include <sys/stat.h>

#include <string_view>

#include "platform/filesystem.h"

namespace platform {

// The status of the entry called name (its first letter tells a hidden one).
FileStat fileStatOf(const struct stat& st, std::string_view name);

}  // namespace platform
