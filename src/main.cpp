// Start-up, event loop and shutdown of the monitor.

#include <clocale>

#include "app/viewerapp.h"
#include "tv/ncursesbackend.h"

int main() {
    std::setlocale(LC_ALL, "");
    tv::TNcursesBackend backend;
    app::TViewerApp application(backend);
    application.run();
    return 0;
}
