#pragma once
// The names in recently searched directories, so that looking up a name without
// regard to case costs no directory scan while the directory is unchanged (the
// line watcher asks for the same few names every tick, in directories that may
// hold thousands of other files). Safe to use from several threads.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The entry of directory dir ("" is the working directory) equal to name without
// regard to ASCII case; the smallest such name, so the choice does not depend on
// the order of the directory. Empty when there is none; nothing when dir cannot be
// read.
std::optional<std::string> findIgnoringCase(const std::string& dir, std::string_view name);

}  // namespace platform
