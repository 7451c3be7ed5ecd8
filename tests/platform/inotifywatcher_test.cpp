// The kernel's watcher on real directories: what it tells of changes to entries,
// of a directory removed or moved away, and what the program's watcher makes of it.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/changewatch.h"
#include "platform/directorywatcher.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using Kind = DirectoryEvent::Kind;

// The tests rely on each call giving only what came since the previous one, so a bare call also
// serves to throw away the events of a setup step.
std::vector<DirectoryEvent> taken(DirectoryWatcher& watcher) {
    std::vector<DirectoryEvent> events;
    watcher.take(events);
    return events;
}

// Searches the batch and lets other events stand beside the wanted one; a test that needs an event
// to be absent must ask for that separately. For gone the name is not compared, since the event
// concerns the watched directory itself and not an entry in it.
bool tells(const std::vector<DirectoryEvent>& events, Kind kind, int watch,
           const std::string& name = {}) {
    for (const DirectoryEvent& e : events)
        if (e.kind == kind && e.watch == watch && (kind == Kind::gone || e.name == name))
            return true;
    return false;
}

TEST(InotifyWatcher, TellsOfEveryChangeToAnEntry) {
    TempDir tmp;
    const std::unique_ptr<DirectoryWatcher> watcher = makeInotifyWatcher();
    ASSERT_NE(watcher, nullptr);
    const std::optional<int> watch = watcher->add(tmp / "");
    ASSERT_TRUE(watch);
    // Adding the watch must not itself leave an event behind.
    EXPECT_TRUE(taken(*watcher).empty());

    const std::string flag = tmp.write("RABUSY.2", "");
    EXPECT_TRUE(tells(taken(*watcher), Kind::changed, *watch, "RABUSY.2"));
    tmp.write("MCMAIL1.SCR", "screen");
    // Drops the events of creating the file, so that the check after the write in place can be met
    // only by that write.
    taken(*watcher);
    // Written in place, times touched, renamed, deleted.
    {
        // Neither O_TRUNC nor O_CREAT: the one byte lands on the first letter, and "screen"
        // becomes the "xcreen" read at the end.
        const int fd = ::open((tmp / "MCMAIL1.SCR").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    EXPECT_TRUE(tells(taken(*watcher), Kind::changed, *watch, "MCMAIL1.SCR"));
    // Only the modification time set: the kernel tells it as a write.
    std::filesystem::last_write_time(flag, std::filesystem::file_time_type::clock::now());
    // Kept in a variable because two questions are asked of the same batch; a second take would
    // find it already emptied.
    const auto touched = taken(*watcher);
    EXPECT_TRUE(tells(touched, Kind::changed, *watch, "RABUSY.2") ||
                tells(touched, Kind::changing, *watch, "RABUSY.2"));
    std::filesystem::rename(flag, tmp / "RABUSY.3");
    // A rename within the directory is told as two changes, one for the name that went and one for
    // the name that came.
    const auto renamed = taken(*watcher);
    EXPECT_TRUE(tells(renamed, Kind::changed, *watch, "RABUSY.2"));
    EXPECT_TRUE(tells(renamed, Kind::changed, *watch, "RABUSY.3"));
    std::filesystem::remove(tmp / "RABUSY.3");
    EXPECT_TRUE(tells(taken(*watcher), Kind::changed, *watch, "RABUSY.3"));
    // Reading tells nothing.
    EXPECT_EQ(TempDir::read(tmp / "MCMAIL1.SCR"), "xcreen");
    // The deletion was taken above, so an event here could come only from the read.
    EXPECT_TRUE(taken(*watcher).empty());
}

// One descriptor stays open across two takes. Creating and writing must each be told as changing
// without a changed; only the close brings that.
TEST(InotifyWatcher, AFileStillOpenForWritingIsChangingUntilItIsClosed) {
    TempDir tmp;
    const std::unique_ptr<DirectoryWatcher> watcher = makeInotifyWatcher();
    ASSERT_NE(watcher, nullptr);
    const std::optional<int> watch = watcher->add(tmp / "");
    ASSERT_TRUE(watch);
    // O_EXCL makes the open fail if the file exists, so the first batch is surely about a
    // creation.
    const int fd = ::open((tmp / "NODE4.RA").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    auto events = taken(*watcher);
    EXPECT_TRUE(tells(events, Kind::changing, *watch, "NODE4.RA"));
    EXPECT_FALSE(tells(events, Kind::changed, *watch, "NODE4.RA"));
    ASSERT_EQ(::write(fd, "\r\n", 2), 2);
    // The first take used up the creation, so this changing has to come from the write.
    events = taken(*watcher);
    EXPECT_TRUE(tells(events, Kind::changing, *watch, "NODE4.RA"));
    EXPECT_FALSE(tells(events, Kind::changed, *watch, "NODE4.RA"));
    ::close(fd);
    EXPECT_TRUE(tells(taken(*watcher), Kind::changed, *watch, "NODE4.RA"));
}

TEST(InotifyWatcher, TellsWhenTheDirectoryGoesAndIsSilentAfterwards) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved away" : "removed");
        TempDir tmp;
        std::filesystem::create_directories(tmp / "sem");
        const std::unique_ptr<DirectoryWatcher> watcher = makeInotifyWatcher();
        ASSERT_NE(watcher, nullptr);
        // The same directory under two paths: both watches end.
        const std::optional<int> watch = watcher->add(tmp / "sem");
        // The slash makes another string of the same directory. For one inode inotify hands out
        // one descriptor, so the watcher must give out numbers of its own to tell the two watches
        // apart.
        const std::optional<int> again = watcher->add(tmp / "sem/");
        ASSERT_TRUE(watch && again);
        EXPECT_NE(*watch, *again);
        if (moved)
            std::filesystem::rename(tmp / "sem", tmp / "old");
        else
            std::filesystem::remove(tmp / "sem");
        const auto events = taken(*watcher);
        // Both numbers must be reported gone, although they stand for one directory.
        EXPECT_TRUE(tells(events, Kind::gone, *watch));
        EXPECT_TRUE(tells(events, Kind::gone, *again));
        // A moved directory lives on, and a kernel watch follows the inode rather than the path:
        // if it were still in place, this write would be told under the old watch.
        if (moved) tmp.write("old/RABUSY.2", "");
        EXPECT_TRUE(taken(*watcher).empty());
    }
}

// Both watches rest on the same inode, so removing the first must not end the kernel's watch while
// the second still needs it.
TEST(InotifyWatcher, RemovingOneOfTwoWatchesOfADirectoryKeepsTheOther) {
    TempDir tmp;
    const std::unique_ptr<DirectoryWatcher> watcher = makeInotifyWatcher();
    ASSERT_NE(watcher, nullptr);
    const std::optional<int> first = watcher->add(tmp / "");
    // The path without its trailing slash: the same directory by another spelling.
    const std::optional<int> second = watcher->add(tmp.path().substr(0, tmp.path().size() - 1));
    ASSERT_TRUE(first && second);
    watcher->remove(*first);
    tmp.write("USERON.BBS", "");
    const auto events = taken(*watcher);
    EXPECT_FALSE(tells(events, Kind::changed, *first, "USERON.BBS"));
    EXPECT_TRUE(tells(events, Kind::changed, *second, "USERON.BBS"));
}

TEST(InotifyWatcher, RefusesWhatIsNoDirectory) {
    TempDir tmp;
    const std::unique_ptr<DirectoryWatcher> watcher = makeInotifyWatcher();
    ASSERT_NE(watcher, nullptr);
    // Cleared so that the ENOENT below can come only from the add.
    errno = 0;
    EXPECT_FALSE(watcher->add(tmp / "missing"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(watcher->add(tmp.write("file", "")));
    // The length of 8 (4 + 1 + 3) carries the NUL into the string; without it the constructor
    // would stop there and the test would ask for plain "with".
    EXPECT_FALSE(watcher->add(tmp / std::string("with\0nul", 8)));
}

TEST(InotifyWatcher, KnowsTheFileSystemsThatSendNoEvents) {
    struct Case {
        long type;
        bool sends;
    };
    // The last case is the cifs number after sign extension: 0x100000000 - 0x00ACB2BE =
    // 0xFF534D42. With a 64-bit long the upper half is all ones, so a comparison at full width
    // would miss it.
    const Case cases[] = {
        {0xEF53, true},         // ext2/3/4
        {0x01021994, true},     // tmpfs
        {0x58465342, true},     // xfs
        {0x794C7630, true},     // overlayfs
        {0x6969, false},        // nfs
        {0xFF534D42, false},    // cifs
        {0xFE534D42, false},    // smb2
        {0x517B, false},        // smb
        {0x65735546, false},    // fuse
        {0x01021997, false},    // 9p
        {-0x00ACB2BEL, false},  // cifs as a signed 32-bit f_type (0xFF534D42)
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileSystemSendsEvents(c.type), c.sends) << std::hex << c.type;
}

TEST(InotifyWatcher, TheProgramsWatcherWakesOnlyTheReaderOfAChangedFile) {
    TempDir tmp;
    std::filesystem::create_directories(tmp / "sem");
    ChangeWatch changes(makeInotifyWatcher(), [] { return 0; });
    FileWatch line2 = changes.watch({{tmp / "sem/", {"RABUSY.2"}}});
    FileWatch line3 = changes.watch({{tmp / "sem/", {"RABUSY.3"}}});
    ASSERT_TRUE(changes.watched(tmp / "sem"));
    // Both readers are marked as having looked, so that a due() further down stands for a change
    // made after this point.
    line2.looked();
    line3.looked();
    for (int i = 0; i < 100; ++i)
        tmp.write("sem/unrelated" + std::to_string(i) + ".tmp", "x");
    // Each change is followed by a poll() before due() is asked; a hundred files that neither
    // reader named must wake nobody.
    changes.poll();
    EXPECT_FALSE(line2.due() || line3.due());
    tmp.write("sem/rabusy.2", "");  // any case names the file
    changes.poll();
    EXPECT_TRUE(line2.due());
    EXPECT_FALSE(line3.due());

    // Removed: polled from then on.
    std::filesystem::remove_all(tmp / "sem");
    // This poll meets the loss of the directory, after which watched() must no longer claim it.
    changes.poll();
    EXPECT_FALSE(changes.watched(tmp / "sem"));
}

}  // namespace
}  // namespace platform
