// The application's Outbound command: the window over the site's outbound, and the
// mailer told through the fake node's interface record while it is open.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/viewerapp.h"
#include "support/env_guard.h"
#include "support/mcmailint_record.h"
#include "support/screen.h"
#include "support/temp_dir.h"
#include "tv/keys.h"
#include "tv/memorybackend.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"

namespace app {
namespace {

using namespace tv;

constexpr int kFakeNode = 4;
constexpr size_t kRecordSize = 40;

// Notes the fake node's record and the screen while the window is open.
class OutboundProbe : public TViewerApp {
  public:
    OutboundProbe(TBackend& backend, StartupSite site, std::string intFile)
        : TViewerApp(backend, std::move(site)), intFile_(std::move(intFile)) {}
    void idle() override {
        TViewerApp::idle();
        if (deskTop()->current == nullptr || !(deskTop()->current->state & sfModal)) return;
        flushScreen();
        rows = static_cast<TMemoryBackend&>(backend()).rows();
        helpCtx = deskTop()->current->getHelpCtx();
        recordWhileOpen = record();
    }
    std::string record() const {
        return TempDir::read(intFile_).substr((kFakeNode - 1) * kRecordSize, kRecordSize);
    }
    std::vector<std::string> rows;
    uint16_t helpCtx = 0;
    std::string recordWhileOpen;

  private:
    std::string intFile_;
};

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
    OutboundProbe app(backend, site, intFile);
    backend.pushIdle(1);
    backend.pushKey(kbEsc);
    TEvent key = TEvent::key(kbAltO);
    app.menuBar()->handleEvent(key);
    ASSERT_EQ(key.what, evCommand);
    app.handleEvent(key);
    EXPECT_EQ(key.what, evNothing);

    EXPECT_EQ(app.recordWhileOpen, mcMailIntRecord("[LOGLENS] Outboundmanager"));
    EXPECT_EQ(app.record(), mcMailIntRecord("[LOGLENS]"));
    EXPECT_TRUE(screenHas(app.rows, "Outbound Manager"));
    EXPECT_TRUE(screenHas(app.rows, "Outbound 2"));
    EXPECT_TRUE(screenHas(app.rows, "Outbound 3"));
    EXPECT_EQ(app.helpCtx, uisupport::hcOutboundManager);
    EXPECT_EQ(app.deskTop()->current, nullptr);
}

TEST(OutboundCommand, CtrlEnterRunsThePacketViewerOnTheEntry) {
    TempDir dir;
    const std::string args = dir / "args";
    const std::string script = dir.write("sh", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + args + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EnvGuard comspec("COMSPEC", script);
    StartupSite site = outboundSite(dir);
    site.settings.pktViewer = "view";
    TMemoryBackend backend;
    OutboundProbe app(backend, site, dir / "mcm/MCMAIL.INT");
    for (uint16_t key : {kbEnter, kbDown, kbCtrlEnter, kbEsc})
        backend.pushKey(key);
    TEvent open = TEvent::command(evCommand, uisupport::cmOutbound);
    app.handleEvent(open);
    EXPECT_EQ(TempDir::read(args), "-c|view '" + (dir / "OUT/00010002.CUT") + "'|");
    EXPECT_EQ(backend.suspendCount, 1);
}

}  // namespace
}  // namespace app
