/*
 * Lists the directories a configuration file may lie in, reads the first one that opens, and words
 * the outcome for the user. The list of configDirectories goes into findConfig, whose FoundConfig
 * feeds both text functions. An empty path in it means that no file was read.
 */
#include "config/configplaces.h"

#include "config/configreader.h"
#include "config/textutil.h"
#include "platform/filesystem.h"

namespace config {

namespace {

// True also promises that the optional holds a value, which the callers then dereference.
bool absolute(const std::optional<std::string>& path) {
    return path.has_value() && path->starts_with('/');
}

}  // namespace

std::vector<std::string> configDirectories(const std::string& programDir, const EnvLookup& env) {
    std::vector<std::string> dirs{withSeparator(programDir)};
    // HOME is consulted only when this test fails, so at most one user directory is listed:
    // /home/x as HOME gives /home/x/.config/loglens/.
    if (const std::optional<std::string> xdg = env("XDG_CONFIG_HOME"); absolute(xdg)) {
        dirs.push_back(withSeparator(*xdg) + "loglens/");
    } else if (const std::optional<std::string> home = env("HOME"); absolute(home)) {
        dirs.push_back(withSeparator(*home) + ".config/loglens/");
    }
    dirs.emplace_back(kSystemConfigDir);
    return dirs;
}

FoundConfig findConfig(const std::vector<std::string>& dirs,
                       const platform::LocalDateTime& startDate,
                       const std::string& commandProcessor, ConfigReading* reading) {
    FoundConfig found;
    for (const std::string& dir : dirs) {
        found.places.push_back(dir + kConfigFileName);
        // After a hit the loop goes on just to fill places, which names every candidate.
        if (!found.path.empty()) continue;
        if (std::optional<Settings> settings =
                readConfigFile(dir, startDate, commandProcessor, reading)) {
            found.settings = std::move(*settings);
            found.path = platform::resolveExisting(dir + kConfigFileName);
        }
    }
    // Parsing an empty text gives the defaults while still passing on the start date and the
    // command processor.
    if (found.path.empty()) found.settings = parseConfig({}, startDate, commandProcessor);
    return found;
}

std::vector<std::string> configPlacesLines(const FoundConfig& found) {
    std::vector<std::string> lines{"LOGLENS.CFG is looked for in this order:"};
    for (const std::string& place : found.places)
        lines.push_back("  " + place);
    lines.push_back(found.path.empty() ? "None of them is there: every setting has its default."
                                       : "Read: " + found.path);
    lines.emplace_back("loglens --check-config names what in LOGLENS.CFG is wrong, by its line.");
    return lines;
}

std::string noConfigLine(const FoundConfig& found) {
    std::string line = "no LOGLENS.CFG in ";
    for (size_t i = 0; i < found.places.size(); ++i) {
        // Three places read "a, b or c", two read "a or b".
        if (i > 0) line += i + 1 == found.places.size() ? " or " : ", ";
        line += found.places[i];
    }
    return line + "; every setting has its default";
}

}  // namespace config
