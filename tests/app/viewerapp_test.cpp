// The application object: status line per help context, the command table,
// AskNode, the idle refresh throttle, the shell and the about box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/calllistsource.h"
#include "app/viewerapp.h"
#include "linewatch/mcmailview.h"
#include "linewatch/multilinewindow.h"
#include "logs/calldate.h"
#include "logs/callfilter.h"
#include "logs/dates.h"
#include "platform/system.h"
#include "stats/busychart.h"
#include "stats/busywindow.h"
#include "stats/callchart.h"
#include "support/env_guard.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/menus/statusline.h"
#include "tv/windows/window.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "version/version.h"

namespace app {
namespace {

using namespace tv;
using namespace uisupport;

using RecordingApp = Recording<TViewerApp>;

// An application with default settings on an 80 by 25 screen held in memory. The backend is
// declared first because the application is built on it and must be destroyed before it.
struct ViewerAppOnScreen {
    TMemoryBackend backend{TPoint{80, 25}};
    TViewerApp app{backend, StartupSite{}};

    // Delivers a command to the application as the event loop would.
    bool consumed(uint16_t what, uint16_t command) {
        TEvent e = TEvent::command(what, command);
        app.handleEvent(e);
        // A handler that takes an event clears it to evNothing, so what remains tells whether the
        // command was handled.
        return e.what == evNothing;
    }
};

// The texts shown, without the bindings that have none.
std::vector<std::string> textsOf(const std::vector<TStatusItem>& items) {
    std::vector<std::string> texts;
    for (const TStatusItem& item : items)
        if (!item.text.empty()) texts.push_back(item.text);
    return texts;
}

// Checks the definitions first, which hold their items whatever the screen width, and then one
// line as it is really drawn.
TEST(ViewerApp, StatusLineFollowsTheHelpContext) {
    struct Case {
        uint16_t helpCtx;
        std::vector<std::string> items;
    };
    // The two items that most contexts begin with. The cases written without with(), such as the
    // list of calls and the help window, must not offer them.
    const std::vector<std::string> logs = {"~F3~ Log", "~Ctrl+F3~ Read Log"};
    // Takes its list by value, so the shared items can be put in front of a copy of the case's
    // own.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), logs.begin(), logs.end());
        return more;
    };
    const std::vector<Case> cases = {
        {uisupport::hcNoContext, with({"~F1~ Help", "~Alt+X~ Exit"})},
        {uisupport::hcRaNodeView,
         with({"~TAB~ Next", "~F1~ Help", "~^O~ Message", "~^X~ Exit BBS"})},
        {uisupport::hcMcMailView,
         with({"~TAB~ Next", "~F1~ Help", "~^S~ Scan", "~^N~ Net", "~^K~ Kill", "~^B~ Route",
               "~^W~ WOH", "~^X~ Exit", "~^H~ Hold/Wake", "~Alt+P~ Poll", "~S N B~ All lines",
               "~I O M W L~ Mailer keys"})},
        {uisupport::hcLogList,
         {"~Enter~ View Log", "~F1~ Help", "~^F~ Find", "~^T~ Follow", "~F4~ Filter",
          "~^L~ Find next", "~^F3~ Reread"}},
        {uisupport::hcCallFilter, {"~Enter~ OK", "~Alt+C~ Clear", "~Esc~ Cancel", "~F1~ Help"}},
        {uisupport::hcCallChart, with({"~F1~ Help", "~\x1B\x1A~ Day", "~L~ All lines/Per line",
                                       "~Esc~ Close", "~Alt+X~ Exit"})},
        {uisupport::hcEntryDialog, {"~F2~ SaveLog", "~F1~ Help"}},
        {uisupport::hcOutboundManager, with({"~F1~ Help", "~Enter~ Open", "~Esc~ Close"})},
        {uisupport::hcOutboundFiles,
         with({"~F1~ Help", "~Enter~ Info", "~Del~ Mark", "~^Del~ Delete", "~Alt+C~ Flavour",
               "~Alt+R~ Address", "~^Enter~ View", "~Esc~ Close"})},
        {uisupport::hcBusyWindow, with({"~F1~ Help", "~Esc~ Close", "~Alt+X~ Exit"})},
        {uisupport::hcPollNode, with({"~F1~ Help", "~Enter~ OK", "~Esc~ Cancel"})},
        {uisupport::hcDialog, with({"~F1~ Help", "~Esc~ Cancel", "~Enter~ OK", "~Tab~ Next"})},
        {uisupport::hcHelpWindow, {"~Esc~ Close"}},
    };
    ViewerAppOnScreen site;
    for (const Case& c : cases) {
        const TStatusDef* def = site.app.statusLine()->findDef(c.helpCtx);
        ASSERT_NE(def, nullptr);
        // Items without a text are left out of this comparison, yet they still bind keys. The
        // Alt+X check below therefore looks at the full list.
        EXPECT_EQ(textsOf(def->items), c.items) << "help context " << c.helpCtx;
        // Alt+X ends the program from every window and dialog.
        EXPECT_TRUE(std::any_of(
            def->items.begin(), def->items.end(),
            [](const TStatusItem& i) { return i.keyCode == kbAltX && i.command == cmQuit; }))
            << "help context " << c.helpCtx;
    }
    // Drawn on row 24, the last of 25. The tildes that mark the keys do not show, and each item
    // has a blank on either side.
    site.app.flushScreen();
    EXPECT_EQ(site.backend.row(24).substr(0, 48),
              " F3 Log  Ctrl+F3 Read Log  F1 Help  Alt+X Exit  ");
}

// Compares the drawn line for line windows on several screen widths. Items that do not fit are
// left out whole, and the hint follows those that do.
TEST(ViewerApp, LineWindowsStatusLineNamesTheKeysOfItsView) {
    struct Case {
        TPoint screen;
        uint16_t helpCtx;
        std::string row;  // up to the memory figure
    };
    const std::string standard = " F3 Log  Ctrl+F3 Read Log  TAB Next  F1 Help ";
    const std::string mailer = standard + " ^S Scan  ^N Net  ^K Kill ";
    // The hint begins with the name of the running system, so it is asked for and not written out,
    // and is followed by a vertical bar in the screen's character set.
    const std::string hint = platform::systemName() + " \xB3";
    // The mailer view has more items than fit. On 80 columns they end at Kill; on 132 they reach
    // Poll, and the last two are still left out.
    const std::vector<Case> cases = {
        {{80, 25}, uisupport::hcRaNodeView, standard + " ^O Message  ^X Exit BBS  " + hint},
        {{80, 25}, uisupport::hcMcMailView, mailer + " " + hint},
        {{132, 25},
         uisupport::hcMcMailView,
         mailer + " ^B Route  ^W WOH  ^X Exit  ^H Hold/Wake  Alt+P Poll  " + hint},
        // Too narrow for the application's items: F1 Help stays.
        {{40, 12}, uisupport::hcMcMailView, " F3 Log  F1 Help  " + hint},
    };
    for (const Case& c : cases) {
        TMemoryBackend backend{c.screen};
        TViewerApp app(backend, StartupSite{});
        // A plain window is enough: the status line goes by the help context of the window in
        // front, not by its type.
        auto window = std::make_unique<TWindow>(TRect(0, 0, 40, 10), "Line", wnNoNumber);
        window->helpCtx = c.helpCtx;
        app.insertWindow(std::move(window));
        // Makes the status line take up the context of the window just inserted before the screen
        // is drawn.
        app.statusLine()->update();
        app.flushScreen();
        // The memory figure changes from run to run, so the comparison stops at the column where
        // its view begins.
        const size_t figure = static_cast<size_t>(app.memory->origin.x);
        std::string row = c.row;
        // Pads the expected text with blanks up to the figure, which also proves that no further
        // item was drawn there.
        row.resize(figure, ' ');
        EXPECT_EQ(backend.row(c.screen.y - 1).substr(0, figure), row) << c.screen.x;
    }
}

// The status line rewrites the key event in place into a command event, which the application then
// handles like one from the menu.
TEST(ViewerApp, StatusKeysRaiseTheirCommands) {
    for (auto [key, command] :
         std::vector<std::pair<uint16_t, uint16_t>>{{kbF3, cmShowLogs}, {kbCtrlF3, cmReReadLogs}}) {
        ViewerAppOnScreen site;
        TEvent e = TEvent::key(key);
        site.app.statusLine()->handleEvent(e);
        EXPECT_EQ(e.what, evCommand);
        EXPECT_EQ(e.message.command, command);
    }
}

TEST(ViewerApp, CommandTableConsumesItsCommandsAndLeavesOthersAlone) {
    ViewerAppOnScreen site;
    // No line window or chart is open, and the commands must be consumed all the same.
    for (uint16_t command : std::vector<uint16_t>{cmShowLogs, cmReReadLogs, cmMultiChat,
                                                  cmFakedLogon, cmTile, cmCascade, cmOutbound})
        EXPECT_TRUE(site.consumed(evCommand, command)) << command;
    // Commands the application does not own must pass through unchanged, so that other views can
    // still act on them.
    for (uint16_t command : std::vector<uint16_t>{cmSaveEntry, cmHelp, 200, cmOK})
        EXPECT_FALSE(site.consumed(evCommand, command)) << command;
    // Broadcasts are told apart from commands: these two are taken when sent as evBroadcast.
    EXPECT_TRUE(site.consumed(evBroadcast, cmSetActivity));
    EXPECT_TRUE(site.consumed(evBroadcast, cmViewPkt));
    EXPECT_FALSE(site.consumed(evBroadcast, cmSaveEntry));
}

TEST(ViewerApp, CallsPerDayOpensOneChartThatCountsTheListAsItIsNow) {
    ViewerAppOnScreen site;
    TDeskTop& desk = *site.app.deskTop();
    // The desktop is not empty at the start, so the number of windows is judged by the difference.
    const int before = desk.subviewCount();
    EXPECT_TRUE(site.consumed(evCommand, cmCallsPerDay));
    // Asks the desktop's views for an open chart; the one that answers is returned. Null means
    // that none is open, and the cast also gives null for a view of another type.
    auto* chart =
        dynamic_cast<stats::TCallChartWindow*>(message(&desk, stats::evFindCallChart, 0, nullptr));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->chart->counts().dated(), 0u);  // no logs read yet
    EXPECT_EQ(chart->chart->getHelpCtx(), hcCallChart);

    // Read, then read again into a new collection (Ctrl+F3 without the memory): the chart
    // asks the one the list holds now.
    for (const char* date : {"21 Dec 26", "22 Dec 26"}) {
        // The assignment destroys the old collection. A chart that had kept a pointer to it would
        // now read freed memory, so it has to go through the application's current one.
        site.app.Entries = std::make_unique<logs::TLogEntryCollection>();
        auto entry = std::make_unique<logs::TLogEntry>(1, 1);
        entry->Date = date;
        site.app.Entries->Insert(std::move(entry));
        // Nothing tells the chart by itself that the list changed; this broadcast makes it count
        // again.
        message(&desk, evBroadcast, cmCallsChanged, nullptr);
        // One each time, not two on the second pass: the counts are made anew and not added to the
        // earlier ones.
        EXPECT_EQ(chart->chart->counts().dated(), 1u);
        EXPECT_EQ(chart->chart->counts().lastDay(), logs::dayNumberOf(*logs::callDateOf(date)));
    }
    EXPECT_TRUE(site.consumed(evCommand, cmCallsPerDay));  // the same window, in front
    // Two commands, one more view: the second found the open chart and brought it to the front.
    EXPECT_EQ(desk.subviewCount(), before + 1);
    EXPECT_EQ(desk.current, chart);
}

// The source is made before there is a list, and both the list and the filter are replaced
// afterwards. Each call of forEachCall must see what they are at that moment.
TEST(CallListSource, GivesTheChartsOnlyTheCallsThatPassTheListsFilter) {
    std::unique_ptr<logs::TLogEntryCollection> entries;
    logs::CallFilter filter;
    // Tied to the two variables themselves, not to copies of what they hold, so they must outlive
    // the source.
    const app::CallListSource source(entries, filter);
    const auto lines = [&source] {
        std::vector<int> seen;
        source.forEachCall([&seen](const logs::TLogEntry& entry) { seen.push_back(entry.Node); });
        return seen;
    };
    EXPECT_EQ(lines(), std::vector<int>{});  // nothing read yet
    entries = std::make_unique<logs::TLogEntryCollection>();
    for (uint8_t line : {1, 2, 1}) {
        auto entry = std::make_unique<logs::TLogEntry>(line, line);
        entry->Date = "21 Dec 26";
        entry->Time = "10:0" + std::to_string(entries->count()) + ":00";
        entries->Insert(std::move(entry));
    }
    EXPECT_EQ(lines(), (std::vector<int>{1, 2, 1}));
    std::string error;
    // value() throws if the filter text is refused, so a bad filter ends the test instead of
    // passing as an empty one.
    filter = logs::CallFilter::of({.lines = "1"}, error).value();
    EXPECT_EQ(lines(), (std::vector<int>{1, 1}));
}

TEST(ViewerApp, OutboundMenuItemAndAltOAreEnabled) {
    TMemoryBackend backend;
    RecordingApp app(backend, StartupSite{});
    app.recordEveryIdle = true;
    // Queued in advance, because handling Alt+V does not return until the menu is left. The idle
    // pass is when the screen gets recorded, and the Esc keys then close the menu.
    backend.pushIdle(1);
    backend.pushKey(kbEsc);
    backend.pushKey(kbEsc);
    TEvent open = TEvent::key(kbAltV);
    app.handleEvent(open);
    ASSERT_FALSE(app.idleShots.empty());
    const IdleShot& first = app.idleShots.front();
    const TScreenBuffer& screen = first.screen;
    constexpr int kTextX = 6;  // the box drops below " Viewer " at column 4
    constexpr int kOutboundRow = 5;
    // The colour of an item known to be enabled serves as the measure. A disabled Outbound would
    // be drawn in another one.
    const uint8_t normal = screen.at(kTextX, 3).attr;  // "ReRead Log's"
    EXPECT_EQ(first.rows[kOutboundRow].substr(kTextX, 8), "Outbound");
    EXPECT_EQ(screen.at(kTextX, kOutboundRow).attr, normal);  // both shortcut letters
    EXPECT_TRUE(app.commandEnabled(cmOutbound));
    // With the menu closed the shortcut must work too: the menu bar turns the key into the
    // command.
    TEvent key = TEvent::key(kbAltO);
    app.menuBar()->handleEvent(key);
    EXPECT_EQ(key.what, evCommand);
    EXPECT_EQ(key.message.command, cmOutbound);
}

// Alt+X, bound by every status line, closes what is open as Esc would and ends the run;
// F1 opens the help of what is in front, whose title names it.
TEST(ViewerApp, AltXEndsTheRunFromInsideEveryModalWindowAndF1HelpsThere) {
    struct Case {
        const char* what;
        uint16_t opening;
        std::string title;  // of the modal window open when Alt+X comes
        std::string help;   // the help's title for F1 there
    };
    const std::vector<Case> cases = {
        {"the list of calls", kbF3, "MCMAIL and RA2 logfiles at a glance ;) - 0 calls",
         "Help: List of calls"},
        {"the Outbound Manager", kbAltO, "Outbound Manager", "Help: Outbound Manager: zones"},
        {"a dialog", kbCtrlF10, "Busy per hour", "Help: Dialogs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryBackend backend;
        RecordingApp app(backend, StartupSite{});
        // The script runs in order: open the window, F1 for its help, Esc back to it, then Alt+X.
        // The idle passes in between give the recorder a moment to note which modal window is in
        // front.
        backend.pushKey(c.opening);
        backend.pushIdle(1);
        backend.pushKey(kbF1);
        backend.pushIdle(1);
        backend.pushKey(kbEsc);  // the help closes
        backend.pushIdle(1);
        backend.pushKey(kbAltX);
        // Keeps a failing test from hanging. The limit of 50 passes checked below lies well under
        // it, so a run ended by this limit cannot count as a success.
        backend.idleLimit = 200;  // a run Alt+X did not end would idle on to here
        app.run();
        std::vector<std::string> titles;  // a window seen at several idle passes once
        for (const ModalShot& shot : app.shots)
            if (titles.empty() || titles.back() != shot.title) titles.push_back(shot.title);
        // The window's title comes twice because it is in front again once the help has closed,
        // and Alt+X is pressed there and not in the help.
        EXPECT_EQ(titles, (std::vector<std::string>{c.title, c.help, c.title}));
        EXPECT_LT(app.idlePasses(), 50);
        // No modal loop may be left open: Alt+X has to close the inner window before the run ends.
        EXPECT_EQ(app.modalViews(), 0);
    }
}

TEST(ViewerApp, TileAndCascadeArrangeTheDesktopsWindows) {
    ViewerAppOnScreen site;
    // Windows of 20 by 8, shifted by x, so that their places before and after differ.
    auto add = [&](int x) {
        auto w = std::make_unique<TWindow>(TRect(x, x, x + 20, x + 8), "W", wnNoNumber);
        // Tile and Cascade arrange windows that carry this flag, so a plain window needs it set.
        w->options |= ofTileable;
        return site.app.insertWindow(std::move(w));
    };
    TWindow* a = add(0);
    TWindow* b = add(3);
    site.consumed(evCommand, cmTile);
    // The desktop is 80 by 23, the screen without menu bar and status line. Two windows share it
    // in columns of 40, and b, inserted last and so in front, gets the left one.
    EXPECT_EQ(b->getBounds(), TRect(0, 0, 40, 23));
    EXPECT_EQ(a->getBounds(), TRect(40, 0, 80, 23));
    site.consumed(evCommand, cmCascade);
    // The window at the back keeps the full desktop; the one in front starts one column and one
    // row further in and ends at the same corner.
    EXPECT_EQ(a->getBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(b->getBounds(), TRect(1, 1, 80, 23));
}

TEST(ViewerApp, AskNodeGivesTheTypedNumberOrNone) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        uint16_t expected;
    };
    // 0 stands for no node, whether the box was cancelled or the text is no usable number. Typing
    // replaces the 1 offered, so '1' and '2' give 12 and not 112. The field takes three
    // characters, so the fourth 9 is dropped.
    const std::vector<Case> cases = {
        {"the default", {kbEnter}, 1},
        {"a number", {'1', '2', kbEnter}, 12},
        {"cancelled", {'4', kbEsc}, 0},
        {"zero", {'0', kbEnter}, 0},
        {"not a number", {'x', 'y', kbEnter}, 0},
        {"negative", {'-', '5', kbEnter}, 0},
        {"three digits at most", {'9', '9', '9', '9', kbEnter}, 999},
    };
    for (const Case& c : cases) {
        // A new application for each case, so no keys or text are left over from the one before.
        ViewerAppOnScreen site;
        for (uint16_t k : c.keys)
            site.backend.pushKey(k);
        EXPECT_EQ(site.app.AskNode("Busy per hour"), c.expected) << c.what;
    }
}

// A site whose nodes 1 and 2 have RA line directories, node 2's as a DOS path.
struct BphSite {
    TempDir dir;
    TMemoryBackend backend{TPoint{80, 25}};
    // Built at the end of the constructor, since its own start-up may open windows that read the
    // files. Being declared last, it is also destroyed before the backend and the directory.
    std::optional<TViewerApp> app;

    explicit BphSite(config::Options options = {}) {
        StartupSite site;
        site.options = options;
        site.settings.raLineDirs[0] = dir / "line1/";
        // Reaches the directory through the drive map: with X: mapped to the root below, this
        // becomes line2/ in the temporary directory.
        site.settings.raLineDirs[1] = "X:\\line2\\";
        std::string root = dir.path();
        // path() ends in a slash, and the drive's root is given without one.
        root.pop_back();
        site.settings.driveMap.add('X', root);
        // Written before the application exists, because options can make it open these charts at
        // once.
        dir.write("line1/TIMELOG.BBS", "");
        dir.write("line2/TIMELOG.BBS", "");
        app.emplace(backend, std::move(site));
    }
    // Front window first, as the desktop lists its views, so index 0 is the one opened or selected
    // last.
    std::vector<stats::TBusyWindow*> windows() const {
        std::vector<stats::TBusyWindow*> found;
        app->deskTop()->forEach([&](TView* v) {
            if (auto* w = dynamic_cast<stats::TBusyWindow*>(v)) found.push_back(w);
        });
        return found;
    }
    // Runs command, typing node into the box it asks with; whether the command was taken.
    bool askFor(uint16_t command, char node) {
        backend.pushKey(kbBack);
        backend.pushKey(static_cast<uint16_t>(node));
        backend.pushKey(kbEnter);
        TEvent event = TEvent::command(evCommand, command);
        app->handleEvent(event);
        return event.what == evNothing;
    }
};

TEST(ViewerApp, OpenBphWindowOpensOneWindowPerLineWithAnRaDirectory) {
    // None of these numbers has an RA line directory in this site, so no window may open for them.
    BphSite site;
    for (uint16_t node : {0, 3, 11, 999})
        site.app->OpenBphWindow(node);
    EXPECT_TRUE(site.windows().empty());

    site.app->OpenBphWindow(1);
    ASSERT_EQ(site.windows().size(), 1u);
    stats::TBusyWindow* first = site.windows()[0];
    EXPECT_EQ(first->Node, 1);
    EXPECT_EQ(first->getBounds(), site.app->deskTop()->getExtent());

    site.app->OpenBphWindow(2);
    ASSERT_EQ(site.windows().size(), 2u);
    EXPECT_EQ(site.windows()[0]->chart->directory, site.dir / "line2/");
    EXPECT_EQ(site.app->deskTop()->current, site.windows()[0]);

    // Opening node 1 again reloads and selects its window.
    site.dir.write("line1/TIMELOG.BBS", std::string(71, '\0'));
    // A mark that only a reload can remove: if the window were merely selected, the 7 would still
    // be there at the end.
    first->chart->Hours[0] = 7;
    site.app->OpenBphWindow(1);
    EXPECT_EQ(site.windows().size(), 2u);
    EXPECT_EQ(site.app->deskTop()->current, first);
    EXPECT_EQ(first->chart->Hours[0], 0);
}

TEST(ViewerApp, BusyPerHourAsksForTheNode) {
    BphSite site;
    EXPECT_TRUE(site.app->commandEnabled(cmBusyPerHour));
    EXPECT_TRUE(site.askFor(cmBusyPerHour, '2'));
    ASSERT_EQ(site.windows().size(), 1u);
    EXPECT_EQ(site.windows()[0]->Node, 2);
}

TEST(ViewerApp, StartupOpensTheBphWindowsAndTiles) {
    struct Case {
        uint16_t count;
        size_t windows;
    };
    // Counts above the lines with an RA directory open those there are.
    for (const Case c : {Case{2, 2}, Case{1, 1}, Case{254, 2}}) {
        config::Options options;
        options.bph = true;
        options.bphCount = c.count;
        BphSite site(options);
        const std::vector<stats::TBusyWindow*> windows = site.windows();
        ASSERT_EQ(windows.size(), c.windows) << c.count;
        // The 80 columns are halved, and different origins show that the two windows do not lie on
        // each other.
        if (c.windows == 2) {  // side by side
            EXPECT_EQ(windows[0]->size, (TPoint{40, 23}));
            EXPECT_EQ(windows[1]->size, (TPoint{40, 23}));
            EXPECT_NE(windows[0]->origin, windows[1]->origin);
        }
    }
}

// The counterpart of BphSite::windows for line windows. It takes the application, so it serves any
// of them.
std::vector<linewatch::TMultilineWindow*> lineWindows(TViewerApp& app) {
    std::vector<linewatch::TMultilineWindow*> found;
    app.deskTop()->forEach([&](TView* v) {
        if (auto* w = dynamic_cast<linewatch::TMultilineWindow*>(v)) found.push_back(w);
    });
    return found;
}

// Unlike the busy charts, a line window needs no RA directory: 999 opens here though OpenBphWindow
// refuses it. Only 0 is turned away.
TEST(ViewerApp, OpenLineWindowOpensOneWindowPerLineWithoutUpperBound) {
    BphSite site;
    site.app->OpenLineWindow(0);
    EXPECT_TRUE(lineWindows(*site.app).empty());
    site.app->OpenLineWindow(2);
    site.app->OpenLineWindow(999);
    ASSERT_EQ(lineWindows(*site.app).size(), 2u);
    // Opening line 2 again brings its window to the front.
    site.app->OpenLineWindow(2);
    ASSERT_EQ(lineWindows(*site.app).size(), 2u);
    auto* front = dynamic_cast<linewatch::TMultilineWindow*>(site.app->deskTop()->current);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Node, 2);
}

TEST(ViewerApp, WatchLineAsksForTheLine) {
    BphSite site;
    EXPECT_TRUE(site.app->commandEnabled(cmWatchLine));
    EXPECT_TRUE(site.askFor(cmWatchLine, '7'));
    ASSERT_EQ(lineWindows(*site.app).size(), 1u);
    EXPECT_EQ(lineWindows(*site.app)[0]->Node, 7);
}

// Polls a node from the window of one line, then from another's, where the node box is merely
// confirmed. Both flow files must be for the same node, so the application has to remember it and
// not the window.
TEST(ViewerApp, AltPInEveryLineWindowOffersTheNodeTypedLast) {
    TempDir dir;
    // Creates the outbound directory along with the file.
    dir.write("out/.keep", "");
    StartupSite site;
    site.dirs.mcMailTmpDir = dir / "mcmail/";
    site.settings.outbound = dir / "out";
    // The address is typed without a zone, so it belongs to this one, and its files go into the
    // main outbound directory.
    site.settings.mainZone = 2;
    TMemoryBackend backend{TPoint{80, 25}};
    TViewerApp app(backend, std::move(site));
    app.OpenLineWindow(1);
    // "240/5" and Enter answer the node box; the second Enter accepts the kind of poll offered,
    // which makes the .ilo file.
    for (const uint16_t key : std::vector<uint16_t>{'2', '4', '0', '/', '5', kbEnter, kbEnter})
        backend.pushKey(key);
    TEvent first = TEvent::key(kbAltP);
    app.handleEvent(first);
    EXPECT_EQ(first.what, evNothing);
    // Another line's window, and only Enter in the node box: the same node again.
    app.OpenLineWindow(2);
    // Enter takes the remembered node, and 'h' picks hold, which makes an .hlo file beside the
    // first.
    for (const uint16_t key : std::vector<uint16_t>{kbEnter, 'h', kbEnter})
        backend.pushKey(key);
    TEvent second = TEvent::key(kbAltP);
    app.handleEvent(second);
    // The outbound's name is in lower case: so are the names made in it.
    EXPECT_TRUE(std::filesystem::exists(dir / "out/00f00005.ilo"));
    // The name is net and node as four hexadecimal digits each: 240 is 00f0 and 5 is 0005.
    EXPECT_TRUE(std::filesystem::exists(dir / "out/00f00005.hlo"));
}

TEST(ViewerApp, StartupOpensBusyThenLineWindowsAndTilesOnce) {
    config::Options options;
    options.bph = options.view = true;
    options.bphCount = options.viewCount = 2;
    BphSite site(options);
    ASSERT_EQ(site.windows().size(), 2u);
    ASSERT_EQ(lineWindows(*site.app).size(), 2u);
    // Tiled together: four windows, none on top of another.
    std::vector<TRect> bounds;
    site.app->deskTop()->forEach([&](TView* v) {
        // The desktop also holds views that are no windows, such as its background, which would
        // overlap all of them.
        if (dynamic_cast<TWindow*>(v) != nullptr) bounds.push_back(v->getBounds());
    });
    ASSERT_EQ(bounds.size(), 4u);
    for (size_t i = 0; i < bounds.size(); ++i)
        for (size_t j = i + 1; j < bounds.size(); ++j) {
            // A copy, because intersect changes the rectangle it is called on. Starting j after i
            // compares each pair once, six pairs for four windows.
            TRect overlap = bounds[i];
            overlap.intersect(bounds[j]);
            EXPECT_TRUE(overlap.empty()) << i << " " << j;
        }
    // Counts above ten open the ten lines the tick looks after.
    options.bph = false;
    options.viewCount = 254;
    BphSite all(options);
    // 254 was asked for. Line windows need no directory, so the count is limited by the ten lines
    // and not by the two that this site sets up.
    EXPECT_EQ(lineWindows(*all.app).size(), 10u);
}

// idle() refreshes when at least IdleDelay seconds have passed since LastRefresh. The test moves
// LastRefresh into the past instead of waiting.
TEST(ViewerApp, IdleRefreshWaitsForIdleDelaySeconds) {
    struct Case {
        uint16_t idleDelay;
        int32_t msAgo;
        bool refreshed;
    };
    // With a delay of 5 the limit is 5000 ms and counts as reached at exactly that. The last case
    // guards the arithmetic: 65535 seconds are 65535000 ms, but cut to 16 bits that would be
    // 64536, and 70000 ms would wrongly refresh.
    for (const Case& c : {Case{0, 1, true}, Case{0, 5000, true}, Case{5, 4000, false},
                          Case{5, 5000, true}, Case{65535, 70000, false}}) {
        ViewerAppOnScreen site;
        site.app.IdleDelay = c.idleDelay;
        const int32_t start = logs::GetMsCount() - c.msAgo;
        site.app.LastRefresh = start;
        site.app.idle();
        // A refresh is seen by LastRefresh moving. Each case lies at least 1 ms back, so the new
        // time differs from start even when the clock has not advanced since.
        EXPECT_EQ(site.app.LastRefresh != start, c.refreshed) << c.idleDelay << " " << c.msAgo;
    }
}

TEST(ViewerApp, DosShellSuspendsRunsTheProcessorAndRedraws) {
    TempDir dir;
    const std::string marker = dir / "ran";
    // Writes the number of its arguments into the marker file, which shows both that it ran and
    // how it was called.
    const std::string script = dir.write("shell.sh", "#!/bin/sh\necho \"$#\" > '" + marker + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Held in an optional so that it can be replaced further down while the test is still running.
    std::optional<EnvGuard> comspec(std::in_place, "COMSPEC", script);

    ViewerAppOnScreen site;
    site.app.flushScreen();
    const int flushes = site.backend.flushCount;
    EXPECT_TRUE(site.consumed(evCommand, cmDosShell));
    EXPECT_EQ(site.backend.suspendCount, 1);
    EXPECT_EQ(site.backend.resumeCount, 1);
    std::ifstream ran(marker);
    // Stays -1 if the script never wrote the file, so a shell that did not run cannot pass for one
    // called without arguments.
    int argumentCount = -1;
    ran >> argumentCount;
    EXPECT_EQ(argumentCount, 0);  // interactive: no "-c"
    site.app.flushScreen();
    EXPECT_GT(site.backend.flushCount, flushes);  // everything drawn again

    // A processor that cannot start comes straight back.
    comspec.emplace("COMSPEC", dir / "missing");
    EXPECT_TRUE(site.consumed(evCommand, cmDosShell));
    // The screen is taken back after the failed start too; otherwise the program would go on
    // without its terminal.
    EXPECT_EQ(site.backend.resumeCount, 2);
}

// The application with the about box shown once and closed with Enter.
struct ShownAbout {
    ShownAbout() {
        backend.pushIdle(1);
        backend.pushKey(kbEnter);
        TEvent e = TEvent::command(evCommand, cmAbout);
        app.handleEvent(e);
        consumed = e.what == evNothing;
    }
    // Made before app, which is built on it. Both are ready when the constructor's body runs,
    // although they are declared below it.
    TMemoryBackend backend;
    RecordingApp app{backend, StartupSite{}};
    bool consumed = false;
};

TEST(ViewerApp, AboutBoxShowsLogoVersionAndOk) {
    ShownAbout about;
    EXPECT_TRUE(about.consumed);
    ASSERT_FALSE(about.app.shots.empty());
    const ModalShot& box = about.app.shots[0];
    EXPECT_EQ(box.bounds.width(), 63);
    EXPECT_EQ(box.bounds.height(), 17);
    // Centred on the desktop of 80 by 23: column 8, row 3.
    EXPECT_EQ(box.bounds.a, (TPoint{(80 - 63) / 2, (23 - 17) / 2}));
    // Bounds count from the desktop, recorded rows from the screen, so the menu bar adds one: the
    // box starts on screen row 4, and its version line is on row 12.
    const int top = box.bounds.a.y + 1;
    EXPECT_NE(box.rows[top + 8].find("Version " + std::string(loglens::kVersion)),
              std::string::npos);
    EXPECT_NE(box.rows[top + 2].find("\xDB\xDB"), std::string::npos);
    EXPECT_NE(box.rows[top + 13].find("OK", 36), std::string::npos);
    EXPECT_EQ(about.app.deskTop()->subviewCount(), 1);  // closed by Enter on its default button
}

TEST(ViewerApp, AboutBoxLogoRowsStartInTheSameColumn) {
    ShownAbout about;
    ASSERT_FALSE(about.app.shots.empty());
    const ModalShot& box = about.app.shots[0];
    // The logo rows' texts lie inside the box, from column 4 of the dialog.
    const size_t textColumn = static_cast<size_t>(box.bounds.a.x + 4);
    // Row 3 of the desktop, plus the menu bar, plus 2: the six logo rows are screen rows 6 to 11.
    const int firstRow = box.bounds.a.y + 1 + 2;  // below the menu bar, on dialog row 2
    std::vector<size_t> starts;
    for (int y = firstRow; y < firstRow + 6; ++y)
        starts.push_back(box.rows[y].find_first_not_of(' ', textColumn));
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i], starts[0]) << "logo row " << i;
    // Guards against blank rows, which would agree with one another too. Their first character
    // would be the right frame at column 70 or nothing at all, and both lie beyond the limit of
    // 67.
    EXPECT_LT(starts[0], textColumn + 55);
}

}  // namespace
}  // namespace app
