/*
 * Frames one TBusyChart for a node and lets other code find and refresh that window. A sender uses
 * an event of class findClass with the node as its command; the window with that Node clears it,
 * which is the answer. Reload gives the chart a new directory and fresh data without building a
 * new window.
 */
#include "stats/busywindow.h"

#include "stats/busychart.h"
#include "tv/core/constants.h"
#include "tv/core/keys.h"
#include "uisupport/helpcontexts.h"

namespace stats {

using namespace tv;

TBusyWindow::TBusyWindow(const TRect& bounds, uint16_t aFindClass, const std::string& directory,
                         uint16_t node, const platform::LocalDateTime& today)
    : TNodeWindow(bounds, "Busy per Hour", "Busy", node), findClass(aFindClass), Node(node) {
    options |= ofTileable;
    eventMask = 0xFFFF;
    helpCtx = uisupport::hcBusyWindow;
    TRect interior = getExtent();
    // A window too small for a frame gets an empty chart, never an inverted one.
    interior.grow(-1, -1).intersect(getExtent());
    // insert takes over the unique_ptr, so chart only borrows the view and must not be deleted
    // here.
    chart = insert(std::make_unique<TBusyChart>(interior, directory, node, today));
}

const uisupport::HelpPage& busyWindowPage() {
    static const uisupport::HelpPage page{
        uisupport::hcBusyWindow,
        uisupport::hcBusyWindow,
        "Busy per hour",
        "For each hour of the day, how busy the BBS kept line n, in percent, since the start "
        "date of the line's TIMELOG.BBS. Ctrl+F10 for a line whose window is open reads the "
        "file again.",
        uisupport::nodeWindowKeys({}),
        "TIMELOG.BBS in the line's RA line directory ([RALINEDIRS] in LOGLENS.CFG)."};
    return page;
}

void TBusyWindow::handleEvent(TEvent& event) {
    TNodeWindow::handleEvent(event);
    if (event.what == findClass && event.message.command == Node) clearEvent(event);
}

void TBusyWindow::Reload(const std::string& directory, const platform::LocalDateTime& today) {
    // Set before LoadTimeLog, which reads from the directory in this member; drawView comes last
    // to show the new Hours.
    chart->directory = directory;
    chart->LoadTimeLog(today);
    drawView();
}

}  // namespace stats
