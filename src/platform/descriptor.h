#pragma once
// Writing to an open file descriptor.

#include <string_view>

namespace platform {

// Writes all of bytes, going on after signals and short writes; false with errno
// set when a write fails.
bool writeAll(int fd, std::string_view bytes);

}  // namespace platform
