/*
 * Gathers the node lookup's settings into one NodeSources; the values must stand in the order of
 * its fields.
 */
#include "outbound/nodesources.h"

#include "config/directories.h"
#include "config/settings.h"

namespace outbound {

NodeSources nodeSourcesOf(const config::Settings& settings, const config::Directories& dirs) {
    return {nodelist::NodelistDefs(settings.v7nl),
            settings.v7nlDir,
            settings.costTable,
            dirs.mcMailTmpDir,
            settings.driveMap,
            settings.mainZone};
}

}  // namespace outbound
