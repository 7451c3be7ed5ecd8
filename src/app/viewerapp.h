#pragma once
// The application object: menus, status line, the command table, start-up
// actions, the idle refresh and shutdown.

#include <cstdint>
#include <string>

#include "app/startup.h"
#include "linewatch/fakenode.h"
#include "linewatch/linepoll.h"
#include "linewatch/linesite.h"
#include "logs/analysis.h"
#include "logs/keptlogs.h"
#include "logs/logentrycollection.h"
#include "outbound/nodeinput.h"
#include "tv/menus/menu.h"
#include "uisupport/extapplication.h"

namespace linewatch {
class TMultilineWindow;
}

namespace app {

class TViewerApp : public uisupport::TExtApplication {
  public:
    // Runs the start-up actions of the site (fake node logon, its screen file).
    TViewerApp(tv::TBackend& backend, StartupSite site);
    ~TViewerApp() override;

    void handleEvent(tv::TEvent& event) override;
    void idle() override;
    // Shutdown: the fake node logs off and its screen file goes. Runs once.
    void Done();

    // The node number the user types into an input box titled title; 0 for none.
    uint16_t AskNode(const std::string& title);
    // Hands the terminal to the command processor (interactive for an empty command).
    void RunShell(const std::string& command);
    // What the sysop is doing, for the fake node; empty for the default text.
    void SetActivity(const std::string& text);
    // Finds or opens the busy-per-hour window of node 1..10 with an RA line directory.
    void OpenBphWindow(uint16_t node);
    // Finds (and refreshes) or opens the multiline window of the line; 0 opens none.
    void OpenLineWindow(uint16_t node);
    void showAbout();
    // The list of calls, analysing the logs first when that has not happened yet, or
    // again (reading only what was appended to them) with reRead.
    void ShowLogs(bool reRead = false);
    // The Outbound Manager, announced to the mailer while it is open.
    void OpenOutboundManager();

    const StartupSite& site() const { return site_; }
    linewatch::FakeNode& fakeNode() { return fakeNode_; }
    // The node input of the whole run: it offers the text typed last again.
    outbound::TNodeInput& nodeInput() { return nodeInput_; }

    // The analysed calls of all logs; none until the logs are read.
    std::unique_ptr<logs::TLogEntryCollection> Entries;
    int LastSelection = 0;
    uint16_t MaxNodes = 10;
    uint16_t IdleDelay = 0;
    int32_t LastRefresh = 0;

    static std::unique_ptr<tv::TMenuBar> initMenuBar(const tv::TRect& extent);
    static std::unique_ptr<tv::TStatusLine> initStatusLine(const tv::TRect& extent);

  private:
    // The windows the command line asks for, tiled once.
    void openStartupWindows();
    void multiChat();
    // The refresh tick of the multiline windows of lines 1..10.
    void refreshLineWindows();
    // The open multiline window of the line, asked of the desktop; none when closed.
    linewatch::TMultilineWindow* lineWindow(uint16_t node);
    void viewPacket(const std::string& fileName);

    StartupSite site_;
    // The log names as this system opens them (DOS drives mapped).
    logs::FormatLogNames logNames_;
    logs::FormatLogNames logFiles_;  // the files of the last analysis, which Entries name
    linewatch::LineSite lineSite_;
    linewatch::FakeNode fakeNode_;
    outbound::TNodeInput nodeInput_;
    linewatch::LinePoll linePoll_;
    std::string findText_;  // the call list's last text to find
    // The logs as last analysed: Ctrl+F3 reads only what was appended since.
    logs::AnalysisMemory logMemory_;
    bool done_ = false;
};

// The broadcasts carry a text owned by the sender for the time of the call.
const std::string* broadcastText(const tv::TEvent& event);

}  // namespace app
