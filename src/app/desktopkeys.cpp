/*
 * Holds the desktop's key table and gathers the help pages of all windows into one list.
 * desktopPage() joins the keys shared through uisupport with the desktop's own and adds the texts
 * around them; helpPages() puts that page behind those the other modules supply. The texts are
 * written by hand, apart from the commands they describe, so a key changed in TViewerApp's menu or
 * status line has to be changed here as well.
 */
#include "app/desktopkeys.h"

#include "linewatch/linestatus.h"
#include "logs/logkeys.h"
#include "outbound/outboundkeys.h"
#include "stats/busywindow.h"
#include "stats/callchart.h"
#include "tv/core/constants.h"
#include "tv/core/keys.h"
#include "uisupport/commands.h"
#include "uisupport/dialogpage.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/helpwindow.h"

namespace app {

using namespace tv;
using uisupport::HelpPage;
using uisupport::KeyAction;

const HelpPage& desktopPage() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const HelpPage page = [] {
        // The order of the pushes is the order of the table: log keys, help, exit, then the
        // desktop's own keys.
        std::vector<KeyAction> keys = uisupport::logKeys(true);
        keys.push_back(uisupport::helpKey());
        keys.push_back(uisupport::exitKey(true));
        const std::vector<KeyAction> more = {
            {"F10", "Opens the menu bar."},
            {"Alt+Space, Alt+V, Alt+W, Alt+T",
             "Open the system menu (About, DOS shell, Exit), the Viewer, the Window and the Tools "
             "menu."},
            {"Alt+O", "Viewer, Outbound: the Outbound Manager."},
            {"Ctrl+F10",
             "Viewer, Busy per hour: asks for a line and opens its busy-per-hour window; asked "
             "for a line whose window is open, it reads the file again and brings the window to "
             "the front."},
            {"Alt+D",
             "Viewer, Calls per day: a bar per day of the list of calls (F3), stacked by kind; "
             "asked again, it brings the window to the front."},
            {"Alt+F10",
             "Viewer, Watch line: asks for a line and opens its line window, or brings it to the "
             "front."},
            {"Tab, Shift+Tab", "Window, Next and Prev.Window."},
            {"Ctrl+F5",
             "Window, Size/Move: the arrows move the window (Ctrl+Left and Ctrl+Right by eight "
             "columns; Home, End, PgUp and PgDn to the edges), Tab switches between moving and "
             "sizing, Enter keeps the new place, Esc goes back to the old one."},
            {"F5", "Window, Zoom."},
            {"Alt+F3", "Window, Close."},
            {"Alt+L",
             "Tools, Faked LogOn/Off: logs the fake node on or off (nothing without "
             "FAKENODE)."},
            {"Alt+C", "Tools, MultiChat: runs MULTICHATLOCAL."},
            {"Right click on the clock", "Shows the date in place of the time, and back."},
            {"Right click on the memory figure", "Changes its unit."},
            {"Left click on the memory figure", "Shows the System Information box."},
        };
        keys.insert(keys.end(), more.begin(), more.end());
        // The two numbers are the first and last help context the page serves. Up to 0xFFFF it
        // takes in the contexts of the other pages too, so it may only be looked at after them.
        return HelpPage{
            hcNoContext,
            0xFFFF,
            "Desktop",
            "The desktop holds the windows: the line windows (Alt+F10) and the busy-per-hour "
            "windows (Ctrl+F10); the list of calls (F3) and the Outbound Manager (Alt+O) open "
            "over it. The menu bar at the top has every command, with the clock at its right; "
            "the status line at the bottom names the keys of the window in front, with the "
            "available memory at its right.",
            std::move(keys),
            "LOGLENS.CFG (loglens --help names the one read), the environment (MCM, MCMSCR, "
            "MCMTMP, RA) and CONFIG.RA in RA; each window names its own files."};
    }();
    return page;
}

// Returns copies, the desktop's page included, so a caller may keep or change its list freely. A
// new window's page belongs anywhere before desktopPage(); behind it, the page would never be
// reached by a search from the front.
std::vector<HelpPage> helpPages() {
    return {
        linewatch::raNodeViewPage(),
        linewatch::mcMailViewPage(),
        logs::callListPage(),
        logs::callFilterPage(),
        logs::callLinesPage(),
        outbound::zonesPage(),
        outbound::filesPage(),
        outbound::pollNodePage(),
        stats::busyWindowPage(),
        stats::callChartPage(),
        uisupport::dialogPage(),
        uisupport::helpWindowPage(),
        desktopPage(),
    };
}

}  // namespace app
