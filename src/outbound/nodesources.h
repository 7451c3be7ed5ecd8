#pragma once
// Where the outbound's dialogs look a node up: the compiled nodelists, the cost
// table and McMail's node status file.

#include <cstdint>
#include <string>

#include "nodelist/nodelistdefs.h"
#include "platform/drivemap.h"

namespace config {
struct Settings;
struct Directories;
}  // namespace config

namespace outbound {

struct NodeSources {
    nodelist::NodelistDefs nodelists;  // from the V7NL lines; configured() tells whether any
    std::string nodelistDir;           // V7NLDIR, ending in a separator ("" = current directory)
    std::string costTable;             // COSTTABLE as written
    std::string mcMailTmpDir;          // where MCMAIL.NOD lies
    platform::DriveMap driveMap;       // DOSDRIVE lines
    int32_t mainZone = 0;              // MAINZONE: the zone of an address typed without one
};

NodeSources nodeSourcesOf(const config::Settings& settings, const config::Directories& dirs);

}  // namespace outbound
