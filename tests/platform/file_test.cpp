/*
 * Exercises platform::File on real files: what each open mode does to an existing or absent file,
 * where reads and writes land, which permissions new files get, and how ownership moves between
 * objects. Most tests write through a File, close it, and then compare the bytes on disk through
 * TempDir::read, so that the result does not depend on the object under test. Failed calls are
 * expected to return false and to leave an errno value in error().
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>

#include "platform/filesystem.h"
#include "support/temp_dir.h"
#include "umask_guard.h"

namespace {

// Reads from offset 0 whatever the position was, and leaves the position at the end. The file must
// be open for reading; the length comes from size(), so a short read shows up as a failed check.
std::string readAll(platform::File& file) {
    std::string text(static_cast<size_t>(file.size()), '\0');
    EXPECT_TRUE(file.seek(0));
    EXPECT_EQ(file.read(text.data(), static_cast<int64_t>(text.size())),
              static_cast<int64_t>(text.size()));
    return text;
}

TEST(File, OpenModesCreateTruncateAndAppend) {
    TempDir dir;
    const std::string path = dir / "OUT.TXT";
    platform::File file;

    EXPECT_FALSE(file.open(path, platform::OpenMode::Read));
    EXPECT_EQ(file.error(), ENOENT);
    EXPECT_FALSE(file.open(path, platform::OpenMode::ReadWrite));

    ASSERT_TRUE(file.open(path, platform::OpenMode::Append));  // created
    EXPECT_TRUE(file.write("hello"));
    // Opens again without closing first: the object gives up its earlier file, and the five bytes
    // of "hello" put the position at 5.
    ASSERT_TRUE(file.open(path, platform::OpenMode::Append));  // existing: at its end
    EXPECT_EQ(file.position(), 5);
    EXPECT_TRUE(file.write(" world"));
    file.close();
    EXPECT_EQ(TempDir::read(path), "hello world");

    ASSERT_TRUE(file.open(path, platform::OpenMode::Write));  // truncated
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(file.write("new"));
    file.close();
    EXPECT_EQ(TempDir::read(path), "new");

    ASSERT_TRUE(file.open(path, platform::OpenMode::Read));
    // The file is open for reading, so the write must fail; which error it gives is left open.
    EXPECT_FALSE(file.write("x"));
    EXPECT_NE(file.error(), 0);
    EXPECT_EQ(readAll(file), "new");
}

TEST(File, AppendsOfTwoWritersNeverOverwriteEachOther) {
    // The BBS appends to an online-message file while we do.
    TempDir dir;
    const std::string path = dir.write("NODE2.RA", "old\r\n");
    platform::File ours, theirs;
    ASSERT_TRUE(ours.open(path, platform::OpenMode::Append));
    // Both are opened while the file holds five bytes. If each writer kept its own offset, ours
    // would write at 5 and destroy the line that theirs had put there; appending has to find the
    // current end at each write.
    ASSERT_TRUE(theirs.open(path, platform::OpenMode::Append));
    EXPECT_TRUE(theirs.write("bbs\r\n"));
    EXPECT_TRUE(ours.write("sysop\r\n"));
    EXPECT_TRUE(theirs.write("bbs again\r\n"));
    ours.close();
    theirs.close();
    EXPECT_EQ(TempDir::read(path), "old\r\nbbs\r\nsysop\r\nbbs again\r\n");
}

TEST(File, CreateExclusiveFailsForAnyCaseOfAnExistingName) {
    TempDir dir;
    platform::File file;
    ASSERT_TRUE(file.open(dir / "RABUSY.3", platform::OpenMode::CreateExclusive));
    file.close();
    EXPECT_FALSE(file.open(dir / "RABUSY.3", platform::OpenMode::CreateExclusive));
    EXPECT_EQ(file.error(), EEXIST);
    // On a file system that tells case apart, the system's own exclusive create would accept this
    // spelling, so the check for other spellings has to come from File.
    EXPECT_FALSE(file.open(dir / "rabusy.3", platform::OpenMode::CreateExclusive));
    EXPECT_EQ(file.error(), EEXIST);
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Keeps the permission bits together with setuid, setgid and sticky, and drops the file type.
    return st.st_mode & 07777;
}

TEST(File, CreatedFilesAreSharedWithTheGroupOfAGroupDirectory) {
    // Semaphores and message files: the mailer and the BBS run as other users.
    const UmaskGuard mask(077);
    struct Case {
        platform::OpenMode mode;
        const char* name;
    };
    const Case cases[] = {
        {platform::OpenMode::Write, "Write"},
        {platform::OpenMode::Append, "Append"},
        {platform::OpenMode::CreateExclusive, "CreateExclusive"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ASSERT_TRUE(platform::makeDirectories(dir / "private"));
        ASSERT_TRUE(platform::makeDirectories(dir / "shared"));
        // The umask also applies to the new directories, hence the explicit chmod. Only "shared"
        // has the group write bit (0775), and that bit makes the difference between 0600 and 0660
        // below.
        ASSERT_EQ(::chmod((dir / "private").c_str(), 0755), 0);
        ASSERT_EQ(::chmod((dir / "shared").c_str(), 0775), 0);
        platform::File file;
        ASSERT_TRUE(file.open(dir / "private/MCMSCAN.1", c.mode)) << c.name;
        ASSERT_TRUE(file.open(dir / "shared/MCMSCAN.1", c.mode)) << c.name;
        file.close();
        EXPECT_EQ(modeOf(dir / "private/MCMSCAN.1"), 0600u) << c.name;
        EXPECT_EQ(modeOf(dir / "shared/MCMSCAN.1"), 0660u) << c.name;

        // A file that was there keeps its mode: we did not make it.
        const std::string existing = dir.write("shared/NODE1.RA", "old");
        ASSERT_EQ(::chmod(existing.c_str(), 0604), 0);
        // CreateExclusive is left out because it would refuse the existing file. The other modes
        // reach NODE1.RA through a lower-case name and must not touch its odd mode, 0604.
        if (c.mode != platform::OpenMode::CreateExclusive) {
            ASSERT_TRUE(file.open(dir / "shared/node1.ra", c.mode)) << c.name;
            file.close();
        }
        EXPECT_EQ(modeOf(existing), 0604u) << c.name;
    }
}

TEST(File, SeekReadWriteTruncate) {
    TempDir dir;
    platform::File file;
    ASSERT_TRUE(file.open(dir / "data.bin", platform::OpenMode::CreateExclusive));
    ASSERT_TRUE(file.write("0123456789"));
    EXPECT_EQ(file.size(), 10);
    ASSERT_TRUE(file.seek(3));
    char buf[4] = {};
    EXPECT_EQ(file.read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "3456");
    EXPECT_EQ(file.position(), 7);
    // The position is 7 of 10, so three bytes remain; the read after that returns 0, which means
    // the end and not an error.
    EXPECT_EQ(file.read(buf, 4), 3);  // short at the end
    EXPECT_EQ(file.read(buf, 4), 0);
    ASSERT_TRUE(file.truncate(4));
    EXPECT_EQ(file.size(), 4);
    EXPECT_EQ(readAll(file), "0123");
    // A negative offset is refused.
    EXPECT_FALSE(file.seek(-1));
}

TEST(File, RefusesDirectoriesAndFifos) {
    TempDir dir;
    platform::File file;
    EXPECT_FALSE(file.open(dir.path(), platform::OpenMode::Read));
    EXPECT_EQ(file.error(), EISDIR);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // Opening a fifo for reading normally waits until a writer turns up, so a plain blocking open
    // would stop the tests here.
    EXPECT_FALSE(file.open(dir / "fifo", platform::OpenMode::Read));  // and does not hang
    EXPECT_FALSE(file.isOpen());
}

TEST(File, MovesKeepTheOpenFile) {
    TempDir dir;
    platform::File a;
    ASSERT_TRUE(a.open(dir / "m.txt", platform::OpenMode::Write));
    platform::File b(std::move(a));
    // The moved-from object must no longer count as open, or two objects would own one descriptor.
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(b.write("moved"));
    platform::File c;
    c = std::move(b);
    // The text lands after "moved", so the position travels along with the file through both the
    // construction and the assignment.
    EXPECT_TRUE(c.write("!"));
    c.close();
    EXPECT_EQ(TempDir::read(dir / "m.txt"), "moved!");
}

}  // namespace
