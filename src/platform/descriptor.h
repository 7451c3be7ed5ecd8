#pragma once
// Writing to an open file descriptor.

#include <cstddef>
#include <string_view>

namespace platform {

// Writes all of bytes, going on after signals and short writes; false with errno
// set when a write fails.
bool writeAll(int fd, std::string_view bytes);

// writeAll for the content of the file at path, counting in written the bytes that
// reached it. A writeFile fault on path stops it after the first half of bytes.
bool writeFileBytes(int fd, std::string_view bytes, std::string_view path, size_t& written);

}  // namespace platform
