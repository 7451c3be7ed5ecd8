#include "app/lifecycle.h"

#include "app/viewerapp.h"

namespace app {

int runMonitor(tv::TBackend& backend, StartupSite site) {
    TViewerApp application(backend, std::move(site));
    application.fakeNode().WriteFakeNodeInt("[LOGLENS]", false);
    application.run();
    application.Done();
    application.fakeNode().WriteFakeNodeInt("", false);
    return 0;
}

}  // namespace app
