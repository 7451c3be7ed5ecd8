/*
 * Brackets the application's event loop with the writes to the site that must come before and
 * after it.
 */
#include "app/lifecycle.h"

#include "app/viewerapp.h"
#include "config/nodestatussync.h"

namespace app {

int runMonitor(tv::TBackend& backend, StartupSite site) {
    // Has to come before site is moved into the application.
    config::SyncNodeStatusFile(site.dirs.mcMailTmpDir, site.settings.driveMap);
    TViewerApp application(backend, std::move(site));
    application.fakeNode().WriteFakeNodeInt("[LOGLENS]", false);
    application.run();
    application.Done();
    application.fakeNode().WriteFakeNodeInt("", false);
    return 0;
}

}  // namespace app
