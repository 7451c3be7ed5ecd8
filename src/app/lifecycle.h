#pragma once
// One run of the monitor on a terminal, from the built application to shutdown.

#include "app/startup.h"
#include "tv/backends/backend.h"

namespace app {

// Everything that writes to the site happens here, once the terminal is ours:
// refreshes the node status file, publishes "[LOGLENS]" for the fake node,
// runs the event loop until the user quits (or a quit request arrives), shuts
// down and clears the record again.
int runMonitor(tv::TBackend& backend, StartupSite site);

}  // namespace app
