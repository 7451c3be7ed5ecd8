// A multiline window told of changes by the kernel: it is due for a refresh when
// one of its line's files changed, and only then.

#include <gtest/gtest.h>

#include <filesystem>

#include "line_site.h"
#include "linewatch/multilinewindow.h"
#include "linewatch/ranodeview.h"
#include "mcmail_site.h"
#include "platform/changewatch.h"
#include "ra_site.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"

namespace linewatch {
namespace {

using namespace tv;

// Gives a multiline window a change watcher and checks when RefreshDue() says that it should look
// at its files again. open() refreshes the window once, so that its first look is done before a
// test starts. A change to a file counts only after changes.poll() has fetched it, so the tests
// poll between touching a file and asking. Refresh() then brings the view up to date and ends the
// window's being due.
struct WatchedSite {
    McMailTestSite mcm;
    RaTestSite ra;
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    outbound::TNodeInput nodeInput{outbound::NodeSources{}};
    platform::ChangeWatch changes{platform::makeInotifyWatcher(), [] { return 0; }};

    LineSite lineSite() const { return lineSiteOf(mcm, ra); }
    TMultilineWindow* open(int32_t node) {
        auto w = std::make_unique<TMultilineWindow>(
            evFindLineWindow, lineSite(), LinePoll{nodeInput, {}}, node,
            [] { return platform::LocalDateTime{}; }, &changes);
        auto* window = static_cast<TMultilineWindow*>(program.deskTop()->insert(std::move(w)));
        window->Refresh();
        return window;
    }
};

TEST(WatchedWindow, IsDueWhenOneOfItsLinesFilesChanged) {
    struct Case {
        const char* file;  // below the site's temporary directory
        bool ofLineTwo;
    };
    // The mailer's site and the BBS's are two temporary directories.
    const Case cases[] = {
        {"mcm:sem/MCMSLEEP.2", true},   {"mcm:scr/MCMAIL2.SCR", true},
        {"mcm:scr/mcmail2.scr", true},  {"mcm:mcmail/MCMAIL.INT", true},
        {"ra:sem/RABUSY.2", true},      {"ra:sem/USERDOES.2", true},
        {"ra:sem/NODE2.RA", true},      {"ra:ra/USERON.BBS", true},
        {"mcm:scr/MCMAIL3.SCR", false}, {"mcm:sem/MCMSLEEP.20", false},
        {"ra:sem/RABUSY.3", false},     {"ra:sem/unrelated.tmp", false},
        {"ra:ra/USERON.BAK", false},
    };
    // MCMSLEEP.20 begins like MCMSLEEP.2 but belongs to another line, so names must match as a
    // whole; mcmail2.scr shows that their case does not matter. Each case has a new site, so no
    // earlier change can make the window due.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WatchedSite s;
        TMultilineWindow* w = s.open(2);
        // Fetches whatever opening the window may have caused, so that the write below is the only
        // reason left for being due.
        s.changes.poll();
        ASSERT_FALSE(w->RefreshDue());
        const std::string file = c.file;
        const bool mailer = file.starts_with("mcm:");
        (mailer ? s.mcm.dir : s.ra.dir).write(file.substr(file.find(':') + 1), "x");
        s.changes.poll();
        EXPECT_EQ(w->RefreshDue(), c.ofLineTwo);
    }
}

TEST(WatchedWindow, ARefreshLooksAndANewCallerIsShownAtTheNextOne) {
    WatchedSite s;
    TMultilineWindow* w = s.open(2);
    s.changes.poll();
    EXPECT_FALSE(w->RefreshDue());
    s.ra.callerOn(2);
    s.changes.poll();
    ASSERT_TRUE(w->RefreshDue());
    w->Refresh();
    EXPECT_NE(dynamic_cast<TRaNodeView*>(w->Interior), nullptr);
    // The refresh has read the line's files, and reading them must not make the window due again.
    s.changes.poll();
    EXPECT_FALSE(w->RefreshDue());
    // The caller leaves: due again, and the mailer's side is back after the refresh.
    std::filesystem::remove(s.ra.sem("RABUSY.2"));
    // Removing a file counts as a change just as writing one does.
    s.changes.poll();
    ASSERT_TRUE(w->RefreshDue());
    w->Refresh();
    EXPECT_FALSE(w->ShowsRa);
}

TEST(WatchedWindow, AWindowWithoutAWatcherIsAlwaysDue) {
    McMailTestSite mcm;
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    outbound::TNodeInput nodeInput{outbound::NodeSources{}};
    TMultilineWindow w(evFindLineWindow, mcm.site, LinePoll{nodeInput, {}}, 1,
                       [] { return platform::LocalDateTime{}; });
    w.Refresh();
    // Without a watcher nothing would report a change, so the window stays due even right after a
    // refresh.
    EXPECT_TRUE(w.RefreshDue());
}

}  // namespace
}  // namespace linewatch
