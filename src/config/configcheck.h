#pragma once
// What `loglens --check-config` finds in LOGLENS.CFG that the monitor would not read
// as the sysop meant it: from how the reader took each line, and from the paths the
// settings name, looked up as the monitor opens them.

#include <string>
#include <vector>

#include "config/configreader.h"
#include "config/settings.h"

namespace config {

struct ConfigFinding {
    int line = 0;  // of LOGLENS.CFG, from 1; 0 for the file as a whole
    std::string text;

    bool operator==(const ConfigFinding&) const = default;
};

// In the order of the lines. settings: what the same reading gave.
std::vector<ConfigFinding> checkConfig(const ConfigReading& reading, const Settings& settings);

// "line 3: ..." for standard output.
std::string findingLine(const ConfigFinding& finding);

}  // namespace config
