// The program's watcher over a scripted kernel: who is told of which change, and how
// a directory the kernel stops telling of (lost events, removed, replaced, on a file
// system without events, beyond the limit) is polled and watched again.

#include "platform/changewatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_watcher.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

struct Watched {
    TempDir tmp;
    std::string mailer = tmp / "mcmail";
    std::string bbs = tmp / "bbs";
    std::shared_ptr<WatcherScript> script = std::make_shared<WatcherScript>();
    int32_t clock = 0;
    ChangeWatch changes{std::make_unique<ScriptedWatcher>(script), [this] { return clock; }};

    Watched() {
        std::filesystem::create_directories(mailer);
        std::filesystem::create_directories(bbs);
    }
    // Reader of the given names in dir, after its first look.
    FileWatch reader(const std::string& dir, std::vector<std::string> names) {
        FileWatch w = changes.watch({{dir + "/", std::move(names)}});
        w.looked();
        return w;
    }
    // Past the next check of the directories.
    void check() {
        clock += ChangeWatch::kCheckMs;
        changes.poll();
    }
};

TEST(ChangeWatch, TellsEachReaderOfItsOwnFilesInAnyCase) {
    Watched w;
    FileWatch line1 = w.reader(w.mailer, {"MCMAIL1.SCR", "MCMSLEEP.1"});
    FileWatch line2 = w.reader(w.mailer, {"MCMAIL2.SCR"});
    FileWatch anyEntry = w.reader(w.mailer, {});
    FileWatch bbs = w.reader(w.bbs, {"USERON.BBS"});
    EXPECT_TRUE(w.changes.watched(w.mailer));
    w.changes.poll();
    EXPECT_FALSE(line1.due() || line2.due() || anyEntry.due() || bbs.due());

    EXPECT_TRUE(w.changes.quiet());
    EXPECT_FALSE(w.changes.anyDue());
    w.script->changed(w.mailer, "mcmail1.scr");
    w.changes.poll();
    EXPECT_TRUE(w.changes.anyDue());
    EXPECT_TRUE(line1.due());
    EXPECT_FALSE(line2.due());
    EXPECT_TRUE(anyEntry.due());
    EXPECT_FALSE(bbs.due());
    line1.looked();
    anyEntry.looked();

    // An unrelated file wakes only the reader of every entry.
    w.script->changed(w.mailer, "unrelated0001.tmp");
    w.changes.poll();
    EXPECT_FALSE(line1.due() || line2.due() || bbs.due());
    EXPECT_TRUE(anyEntry.due());
    // Without a change the check of the directories makes nobody due.
    anyEntry.looked();
    w.check();
    EXPECT_FALSE(line1.due() || line2.due() || anyEntry.due() || bbs.due());
}

TEST(ChangeWatch, AFileStillBeingWrittenIsDueAtTheNextPass) {
    Watched w;
    FileWatch reader = w.reader(w.bbs, {"NODE4.RA"});
    w.script->changed(w.bbs, "NODE4.RA", DirectoryEvent::Kind::changing);
    w.changes.poll();
    EXPECT_FALSE(reader.due());
    EXPECT_TRUE(w.changes.anyDue());
    w.changes.poll();
    EXPECT_TRUE(reader.due());
    reader.looked();
    // Closed before the next pass: due at once.
    w.script->changed(w.bbs, "NODE4.RA", DirectoryEvent::Kind::changing);
    w.script->changed(w.bbs, "NODE4.RA");
    w.changes.poll();
    EXPECT_TRUE(reader.due());
}

TEST(ChangeWatch, LostEventsMakeEveryReaderLookOnce) {
    Watched w;
    FileWatch mailer = w.reader(w.mailer, {"MCMAIL1.SCR"});
    FileWatch bbs = w.reader(w.bbs, {"USERON.BBS"});
    w.script->overflow();
    w.changes.poll();
    EXPECT_TRUE(mailer.due() && bbs.due());
    mailer.looked();
    bbs.looked();
    w.changes.poll();
    EXPECT_FALSE(mailer.due() || bbs.due());
    EXPECT_TRUE(w.changes.watched(w.mailer) && w.changes.watched(w.bbs));
}

TEST(ChangeWatch, ARemovedDirectoryIsPolledUntilItComesBack) {
    Watched w;
    FileWatch reader = w.reader(w.bbs, {"RABUSY.2"});
    std::filesystem::remove_all(w.bbs);
    w.script->gone(w.bbs);
    w.changes.poll();
    EXPECT_FALSE(w.changes.watched(w.bbs));
    EXPECT_FALSE(w.changes.quiet());
    // Polled: due at every pass, as without a watcher.
    for (int pass = 0; pass < 3; ++pass) {
        reader.looked();
        w.changes.poll();
        EXPECT_TRUE(reader.due());
    }
    w.check();
    EXPECT_FALSE(w.changes.watched(w.bbs));

    std::filesystem::create_directories(w.bbs);
    w.check();
    EXPECT_TRUE(w.changes.watched(w.bbs));
    EXPECT_TRUE(reader.due());
    reader.looked();
    w.changes.poll();
    EXPECT_FALSE(reader.due());
    w.script->changed(w.bbs, "RABUSY.2");
    w.changes.poll();
    EXPECT_TRUE(reader.due());
}

TEST(ChangeWatch, ADirectoryReplacedWithoutAWordIsWatchedAnew) {
    Watched w;
    FileWatch reader = w.reader(w.bbs, {"RABUSY.2"});
    const int addsBefore = w.script->adds;
    // A parent renamed: the kernel's watch follows the old directory and says nothing.
    std::filesystem::rename(w.bbs, w.tmp / "old");
    std::filesystem::create_directories(w.bbs);
    w.changes.poll();
    EXPECT_FALSE(reader.due());
    w.check();
    EXPECT_TRUE(reader.due());
    EXPECT_EQ(w.script->adds, addsBefore + 1);
    EXPECT_TRUE(w.changes.watched(w.bbs));
}

TEST(ChangeWatch, ADirectoryWithoutEventsIsPolled) {
    Watched w;
    w.script->silent.insert(w.bbs);
    FileWatch bbs = w.reader(w.bbs, {"USERON.BBS"});
    FileWatch mailer = w.reader(w.mailer, {"MCMAIL1.SCR"});
    EXPECT_FALSE(w.changes.watched(w.bbs));
    for (int pass = 0; pass < 3; ++pass) {
        bbs.looked();
        w.changes.poll();
        EXPECT_TRUE(bbs.due());
    }
    w.check();
    EXPECT_FALSE(w.changes.watched(w.bbs));
    EXPECT_FALSE(mailer.due());
}

// The directory's time moves on, as a new entry made without an event would move it.
void bumpTime(const std::string& dir) {
    std::filesystem::last_write_time(
        dir, std::filesystem::last_write_time(dir) + std::chrono::seconds(10));
}

TEST(ChangeWatch, AChangeNoEventToldOfIsCaughtAndTwiceMeansPolling) {
    Watched w;
    FileWatch reader = w.reader(w.bbs, {"NODE4.RA"});
    bumpTime(w.bbs);
    w.check();
    EXPECT_TRUE(reader.due());
    EXPECT_TRUE(w.changes.watched(w.bbs));
    reader.looked();
    // An event between two checks explains the new time.
    w.script->changed(w.bbs, "unrelated.tmp");
    bumpTime(w.bbs);
    w.check();
    EXPECT_FALSE(reader.due());
    // Twice unexplained in a row: this directory's events do not come.
    bumpTime(w.bbs);
    w.check();
    EXPECT_TRUE(w.changes.watched(w.bbs));
    bumpTime(w.bbs);
    w.check();
    EXPECT_FALSE(w.changes.watched(w.bbs));
    reader.looked();
    w.changes.poll();
    EXPECT_TRUE(reader.due());
    // Still the same directory: it stays polled.
    w.check();
    EXPECT_FALSE(w.changes.watched(w.bbs));
}

TEST(ChangeWatch, BeyondTheLimitOfWatchesADirectoryIsPolledUntilOneIsFree) {
    Watched w;
    w.script->full = true;
    FileWatch reader = w.reader(w.mailer, {"MCMAIL1.SCR"});
    EXPECT_FALSE(w.changes.watched(w.mailer));
    w.changes.poll();
    EXPECT_TRUE(reader.due());
    w.script->full = false;
    w.check();
    EXPECT_TRUE(w.changes.watched(w.mailer));
    reader.looked();
    w.changes.poll();
    EXPECT_FALSE(reader.due());
}

TEST(ChangeWatch, ADirectoryNobodyReadsIsNoLongerWatched) {
    Watched w;
    {
        FileWatch reader = w.reader(w.mailer, {"MCMAIL1.SCR"});
        EXPECT_EQ(w.script->watches.size(), 1u);
    }
    w.check();
    EXPECT_TRUE(w.script->watches.empty());
    EXPECT_FALSE(w.changes.watched(w.mailer));
}

TEST(ChangeWatch, WithoutAKernelEveryDirectoryIsPolled) {
    TempDir tmp;
    ChangeWatch changes(nullptr, [] { return 0; });
    FileWatch reader = changes.watch({{tmp.path(), {"MCMAIL1.SCR"}}});
    reader.looked();
    changes.poll();
    EXPECT_TRUE(reader.due());
    // A reader made without a watcher looks every time.
    FileWatch none;
    none.looked();
    EXPECT_TRUE(none.due());
}

}  // namespace
}  // namespace platform
