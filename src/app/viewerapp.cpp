/*
 * Runs the monitor's desktop: it builds the menu bar and status line, opens the windows asked for
 * at start-up and turns commands into windows, dialogs and shell calls. Menu, status line and keys
 * produce commands, which handleEvent() hands to one method each; broadcasts bring requests from
 * other views. idle() refreshes the line windows and looks for online messages once IdleDelay
 * seconds have passed. Line and busy windows are not kept in members but looked up on the desktop
 * by number. The fake node's record is rewritten as the activity changes, and Done() undoes what
 * start-up did for it.
 */
#include "app/viewerapp.h"

#include <algorithm>
#include <optional>

#include "linewatch/fakenodeui.h"
#include "linewatch/fakescreen.h"
#include "linewatch/linestatus.h"
#include "linewatch/mcmailview.h"
#include "linewatch/multilinewindow.h"
#include "linewatch/ranodeview.h"
#include "logs/dates.h"
#include "logs/logviewer.h"
#include "outbound/nodesources.h"
#include "outbound/outboundmanager.h"
#include "platform/clock.h"
#include "platform/statmemo.h"
#include "platform/system.h"
#include "stats/busywindow.h"
#include "tv/core/keys.h"
#include "tv/menus/menu.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/messagebox.h"
#include "uisupport/numbers.h"

namespace app {

using namespace tv;
using namespace uisupport;

namespace {
// The result points into site.settings.driveMap, so it must be made from the site_ member, which
// lives as long as the application, and not from the constructor's parameter.
linewatch::LineSite lineSite(const StartupSite& site) {
    return {site.dirs.mcMailDir, site.dirs.mcMailScrDir,  site.settings.semaDir, site.dirs.raDir,
            site.raSemDir,       &site.settings.driveMap, site.settings.fakeNode};
}
}  // namespace

// infoPtr carries no type, so the cast holds only for broadcasts whose sender passes a
// std::string. handleEvent() calls this for every broadcast, but reads through the pointer only
// for cmSetActivity and cmViewPkt.
const std::string* broadcastText(const TEvent& event) {
    return static_cast<const std::string*>(event.message.infoPtr);
}

// site is moved into site_ first, and everything after it reads site_. The members that follow are
// built from it, so site_ has to be declared before them in the class: members are initialised in
// the order of declaration.
TViewerApp::TViewerApp(TBackend& backend, StartupSite site)
    : TExtApplication(backend),
      site_(std::move(site)),
      logNames_(localLogNames(site_.logNames, site_.settings)),
      lineSite_(lineSite(site_)),
      fakeNode_(lineSite_),
      nodeInput_(outbound::nodeSourcesOf(site_.settings, site_.dirs)),
      linePoll_{nodeInput_, outbound::outboundSiteOf(site_.settings)} {
    const TRect extent = getExtent();
    setMenuBar(initMenuBar(extent));
    setStatusLine(initStatusLine(extent));
    MaxNodes = site_.settings.maxNodes;
    IdleDelay = site_.settings.idleDelay;
    if (site_.settings.autoFake) fakeNode_.FakeLogOn();
    openStartupWindows();
    if (site_.options.autolog) {
        // Takes the same way as F3, so --autolog and the key cannot drift apart.
        TEvent showLogs = TEvent::command(evCommand, cmShowLogs);
        handleEvent(showLogs);
    }
    // Set last, after any windows and logs have been opened, so that the time they took does not
    // count towards the first refresh.
    LastRefresh = logs::GetMsCount();
    // A fakeNode of 0 means that there is none, so no screen file is written; Done() tests the
    // same before deleting it.
    if (site_.settings.fakeNode > 0)
        linewatch::writeFakeNodeScreen(site_.dirs.mcMailScrDir, site_.settings.fakeNode,
                                       &site_.settings.driveMap);
}

TViewerApp::~TViewerApp() {
    // Covers an application destroyed without a call to Done(); after one, done_ makes this do
    // nothing.
    Done();
}

void TViewerApp::openStartupWindows() {
    const config::Options& options = site_.options;
    if (options.bph) {
        // No line beyond the tenth has an RA line directory.
        const int count = std::min<int>(options.bphCount, config::kNodeCount);
        for (int node = 1; node <= count; ++node)
            OpenBphWindow(static_cast<uint16_t>(node));
    }
    if (options.view) {
        // The refresh tick looks after lines 1..10 only.
        const int count = std::min<int>(options.viewCount, config::kNodeCount);
        for (int node = 1; node <= count; ++node) {
            OpenLineWindow(static_cast<uint16_t>(node));
            // Refreshed at once, as the first refresh from idle() is IdleDelay seconds away.
            if (auto* window = lineWindow(static_cast<uint16_t>(node))) window->Refresh();
        }
    }
    // Tiles once, after both groups are open, so busy windows and line windows share the desktop.
    if (options.bph || options.view) {
        TEvent tileEvent = TEvent::command(evCommand, cmTile);
        handleEvent(tileEvent);
    }
}

// done_ is set before the work starts, so a second call, such as the destructor's after
// runMonitor()'s, returns at once and the fake node is logged off only once.
void TViewerApp::Done() {
    if (done_) return;
    done_ = true;
    fakeNode_.FakeLogOff();
    Entries.reset();
    if (site_.settings.fakeNode > 0)
        linewatch::deleteFakeNodeScreen(site_.dirs.mcMailScrDir, site_.settings.fakeNode,
                                        &site_.settings.driveMap);
}

// The bar takes the top row of extent: with a.y = 0, b.y becomes 1. An item's key and the key text
// shown beside it are separate arguments and must be changed together; items with kbNoKey are
// reached through the menu alone.
std::unique_ptr<TMenuBar> TViewerApp::initMenuBar(const TRect& extent) {
    TRect r = extent;
    r.b.y = r.a.y + 1;
    auto menu = makeMenu({
        subMenu(
            "~\xF0~", 0,
            {menuItem("~A~bout", cmAbout, kbNoKey), menuItem("~D~OS shell", cmDosShell, kbNoKey),
             menuItem("Exit", cmQuit, kbAltX, hcNoContext, "Alt+X")}),
        subMenu("~V~iewer", 0,
                {menuItem("Show ~L~og's", cmShowLogs, kbF3, hcNoContext, "F3"),
                 menuItem("~R~eRead Log's", cmReReadLogs, kbCtrlF3, hcNoContext, "Ctrl+F3"),
                 menuSeparator(), menuItem("~O~utbound", cmOutbound, kbAltO, hcNoContext, "Alt+O"),
                 menuSeparator(),
                 menuItem("~B~usy per hour", cmBusyPerHour, kbCtrlF10, hcNoContext, "Ctrl+F10"),
                 menuItem("~W~atch line", cmWatchLine, kbAltF10, hcNoContext, "Alt+F10")}),
        subMenu(
            "~W~indow", 0,
            {menuItem("Next Window", cmNext, kbTab, hcNoContext, "TAB"),
             menuItem("Prev.Window", cmPrev, kbShiftTab, hcNoContext, "Shift+TAB"), menuSeparator(),
             menuItem("~S~ize/Move", cmResize, kbCtrlF5, hcNoContext, "Ctrl+F5"),
             menuItem("~Z~oom", cmZoom, kbF5, hcNoContext, "F5"),
             menuItem("~C~lose", cmClose, kbAltF3, hcNoContext, "Alt+F3"), menuSeparator(),
             menuItem("C~a~scade", cmCascade, kbNoKey), menuItem("~T~ile", cmTile, kbNoKey)}),
        subMenu("~T~ools", 0,
                {menuItem("Faked ~L~ogOn/Off", cmFakedLogon, kbAltL, hcNoContext, "Alt+L"),
                 menuItem("Multi~C~hat", cmMultiChat, kbAltC, hcNoContext, "Alt+C")}),
    });
    return std::make_unique<TMenuBar>(r, std::move(menu));
}

std::unique_ptr<TStatusLine> TViewerApp::initStatusLine(const TRect& extent) {
    TRect r = extent;
    // The bottom row: a screen of 25 rows has b.y = 25, so the line covers row 24.
    r.a.y = r.b.y - 1;
    const TStatusItem log{"~F3~ Log", kbF3, cmShowLogs};
    const TStatusItem readLog{"~Ctrl+F3~ Read Log", kbCtrlF3, cmReReadLogs};
    // A line window's view: the application's items, then the keys the view takes.
    auto lineView = [&](uint16_t helpCtx, const std::vector<TStatusItem>& keys) {
        // Each call makes a definition for a single help context, as helpCtx is both ends of its
        // range. The view's own module supplies its keys, which keeps the line in step with what
        // the view handles.
        std::vector<TStatusItem> items = {log, readLog, {"~TAB~ Next", kbTab, cmNext}};
        items.insert(items.end(), keys.begin(), keys.end());
        return TStatusDef{helpCtx, helpCtx, std::move(items)};
    };
    // The status line takes the first definition whose range holds the current context. The last
    // one spans them all, so a new definition must go before it.
    std::vector<TStatusDef> defs = {
        lineView(hcRaNodeView, linewatch::raNodeViewKeys()),
        lineView(hcMcMailView, linewatch::mcMailViewKeys()),
        {hcLogList,
         hcLogList,
         {{"~Enter~ View Log", kbF2, cmSaveEntry},
          {"~Ctrl+F~ Find", ctrlKeyOf('F'), cmFindCall},
          {"~Ctrl+L~ Find next", ctrlKeyOf('L'), cmFindNextCall}}},
        {hcEntryDialog, hcEntryDialog, {{"~F2~ SaveLog", kbF2, cmSaveEntry}}},
        {hcNoContext, 0xFFFF, {log, readLog}},
    };
    return std::make_unique<TExtStatusLine>(r, std::move(defs));
}

// The base class goes first. What it handles it clears, and a cleared event matches neither branch
// below. A command handled here is cleared after the switch, so that no other view acts on it
// again.
void TViewerApp::handleEvent(TEvent& event) {
    TExtApplication::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmTile:
                deskTop()->tile(deskTop()->getExtent());
                break;
            case cmCascade:
                deskTop()->cascade(deskTop()->getExtent());
                break;
            case cmAbout:
                showAbout();
                break;
            case cmDosShell:
                RunShell("");
                break;
            case cmMultiChat:
                multiChat();
                break;
            case cmFakedLogon:
                linewatch::ToggleFakeLogon(fakeNode_, *deskTop());
                break;
            case cmReReadLogs:
                ShowLogs(true);
                break;
            case cmShowLogs:
                ShowLogs();
                break;
            case cmBusyPerHour:
                OpenBphWindow(AskNode("Busy per hour"));
                break;
            case cmWatchLine:
                OpenLineWindow(AskNode("Multiline Watcher"));
                break;
            case cmOutbound:
                OpenOutboundManager();
                break;
            default:
                // Leaves the function, not just the switch, so an unknown command is not cleared
                // and stays open to others.
                return;
        }
        clearEvent(event);
    } else if (event.what == evBroadcast) {
        const std::string* text = broadcastText(event);
        switch (event.message.command) {
            case cmSetActivity:
                SetActivity(text ? *text : std::string());
                clearEvent(event);
                break;
            case cmViewPkt:
                // A broadcast without text shows nothing but is still cleared, as the request was
                // meant for the application.
                if (text) viewPacket(*text);
                clearEvent(event);
                break;
            default:
                break;
        }
    }
}

void TViewerApp::idle() {
    TExtApplication::idle();
    if (logs::ElapsedSeconds(LastRefresh) >= static_cast<int32_t>(IdleDelay)) {
        refreshLineWindows();
        linewatch::ReadOnlineMessage(fakeNode_, *deskTop());
        // Taken after the work, so the delay runs from the end of one refresh to the start of the
        // next: with a delay of 5 seconds and a refresh of 2, refreshes start 7 seconds apart.
        LastRefresh = logs::GetMsCount();
    }
}

// Gives 0 for "no line", both on Cancel and for a number below 1: "3" gives 3, "-2" gives 0. The
// callers pass the result straight on, so the methods that open windows have to cope with 0.
uint16_t TViewerApp::AskNode(const std::string& title) {
    std::string text = "1";
    if (InputBoxHelp(*deskTop(), title, "Node ", text, 3, hcNoContext) == cmCancel) return 0;
    const int32_t node = StrToInt(text);
    // A negative number names no node.
    return node > 0 ? static_cast<uint16_t>(node) : 0;
}

void TViewerApp::refreshLineWindows() {
    // The windows look at the same few files; each is asked of the system once.
    const platform::StatMemo memo;
    // Lines without an open window are skipped, as lineWindow() gives null for them.
    for (uint16_t node = 1; node <= config::kNodeCount; ++node)
        if (auto* window = lineWindow(node)) window->Refresh();
}

// Sends the desktop a find event with the line number as its command; message() returns the view
// that claimed it, or null. The windows are given the same event code when they are made in
// OpenLineWindow(), and the two must agree or an open window is never found.
linewatch::TMultilineWindow* TViewerApp::lineWindow(uint16_t node) {
    return dynamic_cast<linewatch::TMultilineWindow*>(
        message(deskTop(), linewatch::evFindLineWindow, node, nullptr));
}

// Keeps to one window per line: an open one is refreshed and brought to the front, and only
// otherwise is a new one inserted, which the desktop then owns. The window gets the clock function
// and not a time, so it can ask for the current time at each refresh.
void TViewerApp::OpenLineWindow(uint16_t node) {
    if (node == 0) return;
    if (auto* window = lineWindow(node)) {
        window->Refresh();
        window->select();
        return;
    }
    deskTop()->insert(std::make_unique<linewatch::TMultilineWindow>(
        linewatch::evFindLineWindow, lineSite_, linePoll_, node, platform::localNow));
}

void TViewerApp::OpenBphWindow(uint16_t node) {
    const std::optional<std::string> dir = site_.settings.raLineDir(node);
    // A line without a configured directory opens nothing, and no message is shown.
    if (!dir) return;
    const std::string directory = site_.settings.localPath(*dir);
    const platform::LocalDateTime today = platform::localNow();
    auto* window = dynamic_cast<stats::TBusyWindow*>(
        message(deskTop(), stats::evFindBphWindow, node, nullptr));
    if (window) {
        // An open window may have been filled on an earlier day, so it gets today's date along
        // with the directory.
        window->Reload(directory, today);
        window->select();
        return;
    }
    deskTop()->insert(std::make_unique<stats::TBusyWindow>(
        deskTop()->getExtent(), stats::evFindBphWindow, directory, node, today));
}

// The context lends the dialog the application's own state, such as the calls read, the last
// selection and the search text, so that these outlast the dialog and are there the next time it
// opens. The size and the time are those of this call.
void TViewerApp::ShowLogs(bool reRead) {
    logs::ShowLogsContext context{*deskTop(),          this,        Entries,
                                  LastSelection,       logNames_,   MaxNodes,
                                  site_.options.noErr, size.y,      platform::localNow(),
                                  findText_,           &logMemory_, reRead,
                                  &logFiles_};
    logs::ShowLogs(context);
}

// The fake node's text names the manager while it is open; afterwards it goes back to the text
// that runMonitor() published at the start.
void TViewerApp::OpenOutboundManager() {
    fakeNode_.WriteFakeNodeInt("[LOGLENS] Outboundmanager", false);
    outbound::OpenOutboundManager(*this, linePoll_.outbound, nodeInput_);
    fakeNode_.WriteFakeNodeInt("[LOGLENS]", false);
}

void TViewerApp::SetActivity(const std::string& text) {
    fakeNode_.SetActivity(text);
}

void TViewerApp::multiChat() {
    // Without a configured command this must stop here, since RunShell() with an empty one would
    // open a shell.
    if (site_.settings.multiChatLocal.empty()) return;
    SetActivity("Entered multiline chat!");
    RunShell(site_.settings.multiChatLocal);
    SetActivity("");
}

// The activity is set before the viewer runs and cleared after it, because RunShell() comes back
// only when the command has ended. pktViewer itself is not quoted and can therefore carry options
// of its own.
void TViewerApp::viewPacket(const std::string& fileName) {
    SetActivity("Viewing PKT files.");
    // The name is one argument to the viewer, whatever characters it holds.
    RunShell(site_.settings.pktViewer + " " + platform::shellQuote(fileName));
    SetActivity("");
}

// suspend() gives the terminal back for the command and resume() takes it again, so each call
// needs its partner: a return between them would leave the desktop without its screen. An empty
// command starts an interactive shell, which is how the DOS shell item uses it.
void TViewerApp::RunShell(const std::string& command) {
    suspend();
    platform::runCommandProcessor(command, "Type EXIT to return...");
    resume();
}

}  // namespace app
