// One run of the monitor: what the mailer and the BBS see while it runs and after.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "app/lifecycle.h"
#include "app/viewerapp.h"
#include "support/env_guard.h"
#include "support/mcmailint_record.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"
#include "uisupport/commands.h"

namespace app {
namespace {

using namespace tv;

// A backend that looks at the disk the first time the program waits for input.
class ProbingBackend : public TMemoryBackend {
  public:
    std::function<void()> probe;
    bool waitEvent(TEvent& event, int timeoutMs) override {
        // The probe runs before the base class hands out an event, so it sees the disk while the
        // program is still running and has not yet read the quit key. It is cleared after the
        // first wait, since a later wait would overwrite what was recorded.
        if (probe) {
            probe();
            probe = nullptr;
        }
        return TMemoryBackend::waitEvent(event, timeoutMs);
    }
};

struct FakeNodeSite {
    TempDir dir;
    StartupSite site;

    explicit FakeNodeSite(bool autoFake) {
        dir.write("mcm/MCMAIL.INT", std::string(10 * 40, 'x'));
        dir.write("ra/USERON.BBS", std::string(10 * 214, 'u'));
        std::filesystem::create_directories(dir / "ra/sem");
        site.dirs.mcMailDir = dir / "mcm/";
        site.dirs.mcMailScrDir = dir / "mcm/";
        site.dirs.raDir = dir / "ra/";
        site.raSemDir = dir / "ra/sem/";
        site.settings.fakeNode = 3;
        site.settings.autoFake = autoFake;
    }
    std::string intRecord() const { return TempDir::read(dir / "mcm/MCMAIL.INT").substr(80, 40); }
    std::string userOnRecord() const {
        return TempDir::read(dir / "ra/USERON.BBS").substr(2 * 214, 214);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

// Four runs: each way of ending the program, with and without the automatic log-on. The interface
// record and the screen file are expected in all four, the busy flag and the activity file only
// with autoFake.
TEST(Lifecycle, PublishesItselfWhileRunningAndLeavesNoTraceAfterQuitOrSignal) {
    for (bool bySignal : {false, true}) {
        for (bool autoFake : {false, true}) {
            FakeNodeSite s(autoFake);
            ProbingBackend backend;
            std::string seenRecord;
            bool busyWhileRunning = false, screenWhileRunning = false;
            // The lambda is called from inside runMonitor, so the locals it captures by reference
            // are still alive. What it stores is compared after the run, when the files themselves
            // have changed again.
            backend.probe = [&] {
                seenRecord = s.intRecord();
                busyWhileRunning = s.exists("ra/sem/RABUSY.3") && s.exists("ra/sem/USERDOES.3");
                screenWhileRunning = s.exists("mcm/MCMAIL3.SCR");
            };
            if (bySignal)
                backend.idleLimit = 2;  // then a quit request, as SIGTERM gives
            else
                backend.pushKey(0x2D00);  // Alt+X
            EXPECT_EQ(runMonitor(backend, s.site), 0);

            EXPECT_EQ(seenRecord, mcMailIntRecord("[LOGLENS]")) << bySignal << autoFake;
            EXPECT_EQ(busyWhileRunning, autoFake);
            EXPECT_TRUE(screenWhileRunning);
            // Leaving does not bring back the 'x' filling: the record stays behind as one with an
            // empty text.
            EXPECT_EQ(s.intRecord(), mcMailIntRecord(""));
            EXPECT_FALSE(s.exists("ra/sem/RABUSY.3"));
            EXPECT_FALSE(s.exists("ra/sem/USERDOES.3"));
            EXPECT_FALSE(s.exists("mcm/MCMAIL3.SCR"));
            // Logged off: zeroed; never logged on: untouched.
            EXPECT_EQ(s.userOnRecord(), autoFake ? std::string(214, '\0') : std::string(214, 'u'));
            // The other lines' records are untouched.
            EXPECT_EQ(TempDir::read(s.dir / "mcm/MCMAIL.INT").substr(0, 80), std::string(80, 'x'));
        }
    }
}

TEST(Lifecycle, CopiesTheNewestLineNodeFileOverTheCommonOne) {
    FakeNodeSite s(false);
    s.site.dirs.mcMailTmpDir = s.dir / "mcm/";
    // Each file holds its own name as its content, so the text found in MCMAIL.NOD afterwards
    // tells which file was copied. The times count from the file clock's epoch; what matters here
    // is their order.
    auto stamp = [&](const std::string& name, int64_t seconds) {
        const std::string path = s.dir.write("mcm/" + name, name);
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type(std::chrono::seconds(seconds)));
    };
    stamp("MCMAIL.NOD", 1000);
    stamp("MCMAIL2.NOD", 2000);
    stamp("MCMAIL1.NOD", 3000);
    TMemoryBackend backend;
    backend.pushKey(0x2D00);  // Alt+X
    EXPECT_EQ(runMonitor(backend, s.site), 0);
    EXPECT_EQ(TempDir::read(s.dir / "mcm/MCMAIL.NOD"), "MCMAIL1.NOD");
}

TEST(Lifecycle, ActivityBroadcastReachesTheFakeNode) {
    FakeNodeSite s(true);
    TMemoryBackend backend;
    TViewerApp app(backend, s.site);
    std::string text = "Viewing logfiles";
    // The broadcast is sent straight to the application without an event loop. The text travels as
    // a pointer to a std::string, which has to live until message returns.
    message(&app, evBroadcast, uisupport::cmSetActivity, &text);
    EXPECT_EQ(TempDir::read(s.dir / "ra/sem/USERDOES.3"), "Viewing logfiles\r\n");
    // The hex escape ends before the V, which is no hex digit, so the record's text is one byte of
    // value 3 followed by the words.
    EXPECT_EQ(s.intRecord(), mcMailIntRecord("\x03Viewing logfiles"));
    // A null pointer means no activity: the file goes back to the standing text, with nothing of
    // the previous one left in it.
    message(&app, evBroadcast, uisupport::cmSetActivity, nullptr);
    EXPECT_EQ(TempDir::read(s.dir / "ra/sem/USERDOES.3"), "Linewatcher alive!\r\n");
}

// A command processor that records its arguments, one per line.
struct RecordingShell {
    TempDir dir;
    // The members depend on their order: the script is written into dir, and COMSPEC is then set
    // to the script's path. The constructor body runs last and makes the script executable, before
    // a test can start it.
    std::string script = dir.write(
        "sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + dir.path() + "args'\n");
    EnvGuard comspec{"COMSPEC", script};
    RecordingShell() { std::filesystem::permissions(script, std::filesystem::perms::owner_all); }
    std::string args() const { return TempDir::read(dir / "args"); }
};

TEST(Lifecycle, PacketViewerGetsTheFileNameAsOneArgument) {
    RecordingShell shell;
    FakeNodeSite s(false);
    s.site.settings.pktViewer = "less";
    TMemoryBackend backend;
    TViewerApp app(backend, s.site);
    // The blank and the semicolon would split an unquoted name into several words and a second
    // command. The expected command line has the whole name in single quotes, passed with -c as
    // one argument.
    std::string file = "/out/0017002d.pkt; rm -rf x";
    EXPECT_EQ(message(&app, evBroadcast, uisupport::cmViewPkt, &file), &app);
    EXPECT_EQ(shell.args(), "-c\nless '/out/0017002d.pkt; rm -rf x'\n");
    EXPECT_EQ(s.intRecord(), mcMailIntRecord("[LOGLENS]"));  // the activity was reset afterwards
    EXPECT_EQ(message(&app, evBroadcast, uisupport::cmViewPkt, nullptr),
              &app);  // consumed, nothing run
    // Two broadcasts but one suspension: the one without a file name did not hand over the screen.
    EXPECT_EQ(backend.suspendCount, 1);
}

TEST(Lifecycle, MultiChatRunsOnlyWhenConfigured) {
    RecordingShell shell;
    for (const std::string command : {"", "mchat -l"}) {
        FakeNodeSite s(false);
        s.site.settings.multiChatLocal = command;
        TMemoryBackend backend;
        TViewerApp app(backend, s.site);
        // The record as it is once the application has started, so that the unconfigured pass can
        // show that the command left it alone.
        const std::string before = s.intRecord();
        TEvent e = TEvent::command(evCommand, uisupport::cmMultiChat);
        app.handleEvent(e);
        // The command counts as handled in both passes, even when no program is configured and
        // nothing is started.
        EXPECT_EQ(e.what, evNothing);
        EXPECT_EQ(backend.suspendCount, command.empty() ? 0 : 1);
        if (command.empty())
            EXPECT_EQ(s.intRecord(), before);  // no activity text at all
        else
            EXPECT_EQ(shell.args(), "-c\nmchat -l\n");
    }
}

TEST(Lifecycle, ShowLogsAnalysesOnceAndReReadLogsAnalysesAgain) {
    FakeNodeSite s(false);
    s.dir.write("log/MCM1.LOG",
                "+ 09:13:05  Serial: CONNECT 33600\r\n+ 09:13:08  Sysop Heinz Weber\r\n"
                "+ 09:13:20  Hang up the line\r\n");
    s.site.logNames.mcMail[0] = s.dir / "log/MCM1.LOG";
    s.site.settings.maxNodes = 1;
    TMemoryBackend backend;
    TViewerApp app(backend, s.site);
    EXPECT_FALSE(app.Entries);
    // The command runs its windows modally inside handleEvent, so the Esc keys that close them
    // must be queued before the call. The number has to match the boxes that open: one for the
    // list alone, two when a message box comes first.
    auto command = [&](uint16_t c, int escapes = 1) {
        for (int i = 0; i < escapes; ++i)
            backend.pushKey(0x011B);  // closes a box, then the list
        TEvent e = TEvent::command(evCommand, c);
        app.handleEvent(e);
        EXPECT_EQ(e.what, evNothing);
    };
    command(uisupport::cmReReadLogs);  // before any reading: as cmShowLogs
    ASSERT_TRUE(app.Entries);
    EXPECT_EQ(app.Entries->count(), 1u);
    // The address is kept to tell a collection that was reused from one that was built anew with
    // the same count.
    const logs::TLogEntryCollection* first = app.Entries.get();
    command(uisupport::cmShowLogs);
    EXPECT_EQ(app.Entries.get(), first);  // the logs are read once
    // The log is emptied after the first reading, so a count of 0 can come only from a new reading
    // and not from the collection held so far.
    s.dir.write("log/MCM1.LOG", "");
    command(uisupport::cmReReadLogs, 2);
    ASSERT_TRUE(app.Entries);
    EXPECT_EQ(app.Entries->count(), 0u);  // read again (and the empty log reported)
}

}  // namespace
}  // namespace app
