#pragma once
// The terminal the program draws on and its child programs run on.

namespace platform {

// The controlling terminal, as the user sees it whatever standard input and
// output are redirected to.
inline constexpr const char* kTerminalPath = "/dev/tty";

// The terminal behind fd hung up, was closed at the other end, or fails: no
// more input will come from it.
bool terminalHungUp(int fd);

}  // namespace platform
