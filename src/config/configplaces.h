#pragma once
// Where LOGLENS.CFG is looked for. Beside the program file first, as on the sysop's
// old system; an installed program lives in a directory of the distribution, so then
// the user's configuration directory and the system's.

#include <string>
#include <vector>

#include "config/configreader.h"
#include "config/directories.h"
#include "config/settings.h"
#include "platform/clock.h"

namespace config {

inline constexpr const char* kSystemConfigDir = "/etc/loglens/";

// The directories in the order they are tried, each ending in "/": programDir, then
// $XDG_CONFIG_HOME/loglens/ (when that is unset, empty or not absolute:
// $HOME/.config/loglens/, left out without an absolute HOME), then kSystemConfigDir.
std::vector<std::string> configDirectories(const std::string& programDir, const EnvLookup& env);

struct FoundConfig {
    Settings settings;                // the defaults when no file was read
    std::string path;                 // the file read as spelled on disk; empty for none
    std::vector<std::string> places;  // every file name tried, in order
};

// The first LOGLENS.CFG of the directories that can be opened for reading (in any
// case), read; none of them gives the defaults. With reading, how each line of the
// file read was taken is noted there.
FoundConfig findConfig(const std::vector<std::string>& dirs,
                       const platform::LocalDateTime& startDate,
                       const std::string& commandProcessor, ConfigReading* reading = nullptr);

// For the usage text: the places in order, the one read marked, and how to check it.
std::vector<std::string> configPlacesLines(const FoundConfig& found);
// For a run that found none: one line naming the places.
std::string noConfigLine(const FoundConfig& found);

}  // namespace config
