#pragma once
// The files a shell pattern of LOGLENS.CFG names now, such as a log and its rotated
// copies: "/var/log/binkd/binkd*" gives binkd.4.gz ... binkd.1, binkd.

#include <string>
#include <vector>

namespace config {

// The regular files matching pattern (glob(3): no command substitution, no braces, no
// "~"), oldest first: by modification time, then by name. A pattern without wildcards
// names the file itself, when it is one. None when nothing matches.
std::vector<std::string> filesMatching(const std::string& pattern);

}  // namespace config
