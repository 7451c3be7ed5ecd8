#pragma once
// The terminal the program draws on and its child programs run on.

#include <string_view>

namespace platform {

// The controlling terminal, as the user sees it whatever standard input and
// output are redirected to.
inline constexpr const char* kTerminalPath = "/dev/tty";

// The terminal behind fd hung up, was closed at the other end, or fails: no
// more input will come from it.
bool terminalHungUp(int fd);

// Writes all of text to fd; false when that failed.
bool writeAll(int fd, std::string_view text);

}  // namespace platform
