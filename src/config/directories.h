#pragma once
// The McMail and RemoteAccess directories named by the environment.

#include <functional>
#include <optional>
#include <string>

namespace config {

struct Directories {
    std::string mcMailDir;     // MCM
    std::string mcMailScrDir;  // MCMSCR, else the McMail directory
    std::string mcMailTmpDir;  // MCMTMP, else the McMail directory
    std::string raDir;         // RA
};

// Looks an environment variable up; none when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

// Each directory ends in a separator unless it is empty: an unset variable means
// the current directory. The texts are kept as written (they may be DOS paths);
// map them with the settings' drive map when they are used.
Directories directoriesFrom(const EnvLookup& env);

}  // namespace config
