// The application's Outbound command: the window over the site's outbound, and the
// mailer told through the fake node's interface record while it is open.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/viewerapp.h"
#include "support/env_guard.h"
#include "support/mcmailint_record.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"

namespace app {
namespace {

using namespace tv;

constexpr int kFakeNode = 4;
constexpr size_t kRecordSize = 40;

using RecordingApp = Recording<TViewerApp>;

// The fake node's record in the mailer's interface file.
std::string fakeNodeRecord(const std::string& intFile) {
    // For node 4 this is (4 - 1) * 40 = 120, so bytes 120 to 159 of the 200-byte file that
    // outboundSite writes.
    return TempDir::read(intFile).substr((kFakeNode - 1) * kRecordSize, kRecordSize);
}

// With main zone 2 the plain OUT directory stands for zone 2 and OUT.003 for zone 3. One file in
// each makes both zones appear in the window.
StartupSite outboundSite(const TempDir& dir) {
    dir.write("OUT/00010002.CUT", "p");
    dir.write("OUT.003/00030004.FLO", "");
    dir.write("mcm/MCMAIL.INT", std::string(5 * kRecordSize, '\0'));
    StartupSite site;
    site.dirs.mcMailDir = dir / "mcm/";
    site.dirs.mcMailScrDir = site.dirs.mcMailDir;
    site.settings.fakeNode = kFakeNode;
    site.settings.outbound = dir / "OUT";
    site.settings.mainZone = 2;
    return site;
}

TEST(OutboundCommand, OpensTheWindowOnTheSiteAndTellsTheMailer) {
    TempDir dir;
    const StartupSite site = outboundSite(dir);
    const std::string intFile = dir / "mcm/MCMAIL.INT";
    TMemoryBackend backend;
    RecordingApp app(backend, site);
    app.probeAtShot = [&intFile] { return fakeNodeRecord(intFile); };  // while the window is open
    // The idle wait comes before Esc, so the window stands open with no input for a moment before
    // it closes.
    backend.pushIdle(1);
    backend.pushKey(kbEsc);
    // The menu bar turns the key into a command within the same event, which then goes to the
    // application. The test thus covers the key binding as well as the command.
    TEvent key = TEvent::key(kbAltO);
    app.menuBar()->handleEvent(key);
    ASSERT_EQ(key.what, evCommand);
    app.handleEvent(key);
    EXPECT_EQ(key.what, evNothing);

    ASSERT_FALSE(app.shots.empty());
    // The probed record was read while the window was open and the next one is read after it
    // closed, so the pair shows the activity being set and then reset.
    EXPECT_EQ(app.probed.back(), mcMailIntRecord("[LOGLENS] Outboundmanager"));
    EXPECT_EQ(fakeNodeRecord(intFile), mcMailIntRecord("[LOGLENS]"));
    const ModalShot& window = app.shots.back();
    EXPECT_TRUE(screenHas(window.rows, "Outbound Manager"));
    EXPECT_TRUE(screenHas(window.rows, "Outbound 2"));
    EXPECT_TRUE(screenHas(window.rows, "Outbound 3"));
    EXPECT_EQ(window.helpCtx, uisupport::hcOutboundManager);
    EXPECT_EQ(app.deskTop()->current, nullptr);
}

TEST(OutboundCommand, CtrlEnterRunsThePacketViewerOnTheEntry) {
    TempDir dir;
    const std::string args = dir / "args";
    // printf repeats its format for each argument and ends each with a bar, so the output shows
    // where one argument stops and the next begins.
    const std::string script = dir.write("sh", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + args + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EnvGuard comspec("COMSPEC", script);
    StartupSite site = outboundSite(dir);
    site.settings.pktViewer = "view";
    TMemoryBackend backend;
    RecordingApp app(backend, site);
    // Enter opens the zone, Down moves to the packet in it, Ctrl+Enter starts the viewer there and
    // Esc closes the window. The whole sequence is queued first because the window runs inside
    // handleEvent.
    for (uint16_t key : {kbEnter, kbDown, kbCtrlEnter, kbEsc})
        backend.pushKey(key);
    TEvent open = TEvent::command(evCommand, uisupport::cmOutbound);
    app.handleEvent(open);
    EXPECT_EQ(TempDir::read(args), "-c|view '" + (dir / "OUT/00010002.CUT") + "'|");
    EXPECT_EQ(backend.suspendCount, 1);
}

}  // namespace
}  // namespace app
