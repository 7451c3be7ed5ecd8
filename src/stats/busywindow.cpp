#include "stats/busywindow.h"

#include "stats/busychart.h"

namespace stats {

using namespace tv;

TBusyWindow::TBusyWindow(const TRect& bounds, uint16_t aFindClass, const std::string& directory,
                         uint16_t node, const platform::LocalDateTime& today)
    : TNodeWindow(bounds, "Busy per Hour", "Busy", node), findClass(aFindClass), Node(node) {
    options |= ofTileable;
    eventMask = 0xFFFF;
    TRect interior = getExtent();
    // A window too small for a frame gets an empty chart, never an inverted one.
    interior.grow(-1, -1).intersect(getExtent());
    chart = insert(std::make_unique<TBusyChart>(interior, directory, node, today));
}

void TBusyWindow::handleEvent(TEvent& event) {
    TNodeWindow::handleEvent(event);
    if (event.what == findClass && event.message.command == Node) clearEvent(event);
}

void TBusyWindow::Reload(const std::string& directory, const platform::LocalDateTime& today) {
    chart->directory = directory;
    chart->LoadTimeLog(today);
    drawView();
}

}  // namespace stats
