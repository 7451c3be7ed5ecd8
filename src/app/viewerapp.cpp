#include "app/viewerapp.h"

#include "app/desktopkeys.h"

#include <algorithm>
#include <optional>

#include "linewatch/fakenodeui.h"
#include "linewatch/fakescreen.h"
#include "linewatch/mcmailview.h"
#include "linewatch/multilinewindow.h"
#include "linewatch/ranodeview.h"
#include "linewatch/watchedfiles.h"
#include "logs/dates.h"
#include "logs/logviewer.h"
#include "outbound/nodesources.h"
#include "outbound/outboundmanager.h"
#include "platform/clock.h"
#include "platform/directorywatcher.h"
#include "platform/filesystem.h"
#include "platform/statmemo.h"
#include "platform/system.h"
#include "stats/busywindow.h"
#include "stats/callchart.h"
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
linewatch::LineSite lineSite(const StartupSite& site) {
    return {site.dirs.mcMailDir, site.dirs.mcMailScrDir,  site.settings.semaDir, site.dirs.raDir,
            site.raSemDir,       &site.settings.driveMap, site.settings.fakeNode};
}

// The kernel's events, unless LOGLENS_INOTIFY=0 asks to poll every directory (as on
// a file system that sends none).
std::unique_ptr<platform::DirectoryWatcher> kernelWatcher() {
    if (platform::getEnv("LOGLENS_INOTIFY") == "0") return nullptr;
    return platform::makeInotifyWatcher();
}
}  // namespace

const std::string* broadcastText(const TEvent& event) {
    return static_cast<const std::string*>(event.message.infoPtr);
}

TViewerApp::TViewerApp(TBackend& backend, StartupSite site)
    : TExtApplication(backend),
      site_(std::move(site)),
      logNames_(localLogNames(site_.logNames, site_.settings)),
      lineSite_(lineSite(site_)),
      fakeNode_(lineSite_),
      nodeInput_(outbound::nodeSourcesOf(site_.settings, site_.dirs)),
      linePoll_{nodeInput_, outbound::outboundSiteOf(site_.settings)},
      changes_(kernelWatcher(), platform::msCount),
      messageWatch_(changes_.watch(linewatch::onlineMessageFiles(lineSite_))),
      followLogs_(site_.settings.followLogs),
      logWatch_(logNames_, site_.settings.maxNodes) {
    wakesOnChanges_ = changes_.descriptor() >= 0 && backend.wakeOn(changes_.descriptor());
    logWatch_.useWatch(changes_.watch(logWatch_.places()));
    const TRect extent = getExtent();
    setMenuBar(initMenuBar(extent));
    setStatusLine(initStatusLine(extent));
    setHelpPages(helpPages());
    MaxNodes = site_.settings.maxNodes;
    IdleDelay = site_.settings.idleDelay;
    if (site_.settings.autoFake) fakeNode_.FakeLogOn();
    openStartupWindows();
    if (site_.options.autolog) {
        TEvent showLogs = TEvent::command(evCommand, cmShowLogs);
        handleEvent(showLogs);
    }
    LastRefresh = logs::GetMsCount();
    if (site_.settings.fakeNode > 0)
        linewatch::writeFakeNodeScreen(site_.dirs.mcMailScrDir, site_.settings.fakeNode,
                                       &site_.settings.driveMap);
}

TViewerApp::~TViewerApp() {
    Done();
    if (wakesOnChanges_) backend().wakeOn(-1);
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
            if (auto* window = lineWindow(static_cast<uint16_t>(node))) window->Refresh();
        }
    }
    if (options.bph || options.view) {
        TEvent tileEvent = TEvent::command(evCommand, cmTile);
        handleEvent(tileEvent);
    }
}

void TViewerApp::Done() {
    if (done_) return;
    done_ = true;
    fakeNode_.FakeLogOff();
    Entries.reset();
    if (site_.settings.fakeNode > 0)
        linewatch::deleteFakeNodeScreen(site_.dirs.mcMailScrDir, site_.settings.fakeNode,
                                        &site_.settings.driveMap);
}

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
                 menuItem("~W~atch line", cmWatchLine, kbAltF10, hcNoContext, "Alt+F10"),
                 menuItem("~C~alls per day", cmCallsPerDay, kbAltD, hcNoContext, "Alt+D")}),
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
    r.a.y = r.b.y - 1;
    std::vector<TStatusDef> defs;
    for (const HelpPage& page : helpPages())
        defs.push_back(statusDef(page));
    return std::make_unique<TExtStatusLine>(r, std::move(defs));
}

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
            case cmCallsPerDay:
                OpenCallChart();
                break;
            default:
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
    changes_.poll();
    logWatch_.noteChanges();
    if (logs::ElapsedSeconds(LastRefresh) >= static_cast<int32_t>(IdleDelay)) {
        refreshLineWindows();
        // While a message is read no other is taken: its changes wait for the box.
        if (messageWatch_.due() && !fakeNode_.readingMessage()) {
            messageWatch_.looked();
            linewatch::ReadOnlineMessage(fakeNode_, *deskTop());
        }
        LastRefresh = logs::GetMsCount();
    }
}

int TViewerApp::idleWaitMs() {
    // Woken when a watched file changes, the loop sleeps until the clock's next second,
    // unless a directory is polled or a change still waits for its refresh.
    if (!wakesOnChanges_ || !changes_.quiet() || changes_.anyDue() ||
        (site_.settings.fakeNode > 0 && messageWatch_.due()))
        return TExtApplication::idleWaitMs();
    return msToNextSecond();
}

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
    for (uint16_t node = 1; node <= config::kNodeCount; ++node)
        if (auto* window = lineWindow(node); window && window->RefreshDue()) window->Refresh();
}

linewatch::TMultilineWindow* TViewerApp::lineWindow(uint16_t node) {
    return dynamic_cast<linewatch::TMultilineWindow*>(
        message(deskTop(), linewatch::evFindLineWindow, node, nullptr));
}

void TViewerApp::OpenLineWindow(uint16_t node) {
    if (node == 0) return;
    if (auto* window = lineWindow(node)) {
        window->Refresh();
        window->select();
        return;
    }
    // Beyond the tenth line the tick refreshes no window: such a one watches nothing.
    deskTop()->insert(std::make_unique<linewatch::TMultilineWindow>(
        linewatch::evFindLineWindow, lineSite_, linePoll_, node, platform::localNow,
        node <= config::kNodeCount ? &changes_ : nullptr));
}

void TViewerApp::OpenBphWindow(uint16_t node) {
    const std::optional<std::string> dir = site_.settings.raLineDir(node);
    if (!dir) return;
    const std::string directory = site_.settings.localPath(*dir);
    const platform::LocalDateTime today = platform::localNow();
    auto* window = dynamic_cast<stats::TBusyWindow*>(
        message(deskTop(), stats::evFindBphWindow, node, nullptr));
    if (window) {
        window->Reload(directory, today);
        window->select();
        return;
    }
    deskTop()->insert(std::make_unique<stats::TBusyWindow>(
        deskTop()->getExtent(), stats::evFindBphWindow, directory, node, today));
}

void TViewerApp::ShowLogs(bool reRead) {
    logs::ShowLogsContext context{*deskTop(),          this,        Entries,
                                  LastSelection,       logNames_,   MaxNodes,
                                  site_.options.noErr, size.y,      platform::localNow(),
                                  findText_,           &logMemory_, reRead,
                                  &logFiles_};
    context.following = &followLogs_;
    context.filter = &callFilter_;
    context.watch = &logWatch_;
    logs::ShowLogs(context);
    // The logs may have been read (again) for the list: the charts count anew.
    message(deskTop(), evBroadcast, cmCallsChanged, nullptr);
}

void TViewerApp::OpenCallChart() {
    if (auto* window = message(deskTop(), stats::evFindCallChart, 0, nullptr)) {
        window->select();
        return;
    }
    deskTop()->insert(std::make_unique<stats::TCallChartWindow>(deskTop()->getExtent(), callList_));
}

void TViewerApp::OpenOutboundManager() {
    fakeNode_.WriteFakeNodeInt("[LOGLENS] Outboundmanager", false);
    outbound::OpenOutboundManager(*this, linePoll_.outbound, nodeInput_);
    fakeNode_.WriteFakeNodeInt("[LOGLENS]", false);
}

std::vector<platform::NamedPlace> TViewerApp::watchedPlaces() const {
    // An empty directory is the current one, as the files in it are opened.
    auto place = [](std::string name, const std::string& path) {
        return platform::NamedPlace{std::move(name), path.empty() ? "." : path};
    };
    std::vector<platform::NamedPlace> places;
    if (!site_.settings.outbound.empty())
        places.push_back(place("Outbound", site_.settings.localPath(site_.settings.outbound)));
    std::vector<std::string> logDirs;
    for (const logs::LogSources& logs : logNames_)
        for (const logs::LogSource& log : logs)
            if (!log.name.empty() && log.node <= static_cast<int>(MaxNodes)) {
                const std::string dir = platform::directoryOf(log.name);
                if (std::find(logDirs.begin(), logDirs.end(), dir) == logDirs.end())
                    logDirs.push_back(dir);
            }
    for (const std::string& dir : logDirs)
        places.push_back(place("Logs", dir));
    places.push_back(place("BBS", site_.settings.localPath(site_.dirs.raDir)));
    return places;
}

void TViewerApp::SetActivity(const std::string& text) {
    fakeNode_.SetActivity(text);
}

void TViewerApp::multiChat() {
    if (site_.settings.multiChatLocal.empty()) return;
    SetActivity("Entered multiline chat!");
    RunShell(site_.settings.multiChatLocal);
    SetActivity("");
}

void TViewerApp::viewPacket(const std::string& fileName) {
    SetActivity("Viewing PKT files.");
    // The name is one argument to the viewer, whatever characters it holds.
    RunShell(site_.settings.pktViewer + " " + platform::shellQuote(fileName));
    SetActivity("");
}

void TViewerApp::RunShell(const std::string& command) {
    suspend();
    platform::runCommandProcessor(command, "Type EXIT to return...");
    resume();
}

}  // namespace app
