/*
 * Checks, on real files in a temporary directory, when SyncNodeStatusFile overwrites the common
 * MCMAIL.NOD with a line's numbered file. A test writes files whose content names their origin,
 * stamps them with chosen modification times, makes the call and reads the common file to see
 * which one won. The return value tells whether a copy took place.
 */
#include "config/nodestatussync.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Writes a node status file with the given modification time (seconds + ns).
void writeAt(const TempDir& dir, const std::string& name, const std::string& content,
             int64_t seconds, long nanoseconds = 0) {
    const std::string path = dir.write(name, content);
    // The first entry is the access time, the second the modification time that the tests are
    // about.
    const timespec times[2] = {{static_cast<time_t>(seconds), nanoseconds},
                               {static_cast<time_t>(seconds), nanoseconds}};
    // The stamp has to follow the write, which sets the modification time to the present.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

constexpr int64_t kBase = 1700000000;

TEST(SyncNodeStatusFile, CopiesTheNewestLineFileOverTheCommonOne) {
    TempDir dir;
    writeAt(dir, "MCMAIL.NOD", "common", kBase);
    writeAt(dir, "MCMAIL2.NOD", "line 2", kBase + 10);
    writeAt(dir, "MCMAIL1.NOD", "line 1", kBase + 20);
    writeAt(dir, "MCMAIL3.NOD", "line 3", kBase + 5);
    writeAt(dir, "MCMAIL10.NOD", "no match", kBase + 99);
    ASSERT_EQ(::mkdir((dir / "MCMAIL9.NOD").c_str(), 0755), 0);  // directories never count
    EXPECT_TRUE(config::SyncNodeStatusFile(dir.path(), {}));
    EXPECT_EQ(TempDir::read(dir / "MCMAIL.NOD"), "line 1");
    EXPECT_EQ(TempDir::read(dir / "MCMAIL1.NOD"), "line 1");
}

TEST(SyncNodeStatusFile, ComparesTheFullModificationTime) {
    TempDir dir;
    // Within the same two seconds: the packed DOS time could not tell them apart.
    writeAt(dir, "MCMAIL.NOD", "common", kBase, 100);
    // Only the nanoseconds differ: 100, 200 and 300 within one second.
    writeAt(dir, "MCMAIL1.NOD", "line 1", kBase, 200);
    writeAt(dir, "MCMAIL2.NOD", "line 2", kBase, 300);
    EXPECT_TRUE(config::SyncNodeStatusFile(dir.path(), {}));
    EXPECT_EQ(TempDir::read(dir / "MCMAIL.NOD"), "line 2");
}

TEST(SyncNodeStatusFile, CopiesNothingWhenTheCommonFileIsNewest) {
    TempDir dir;
    writeAt(dir, "MCMAIL.NOD", "common", kBase + 30);
    writeAt(dir, "MCMAIL1.NOD", "line 1", kBase + 20);
    writeAt(dir, "MCMAIL2.NOD", "line 2", kBase + 30);  // as new is not newer
    EXPECT_FALSE(config::SyncNodeStatusFile(dir.path(), {}));
    EXPECT_EQ(TempDir::read(dir / "MCMAIL.NOD"), "common");
}

TEST(SyncNodeStatusFile, CreatesOrReplacesInTheSpellingOnDisk) {
    TempDir dir;
    writeAt(dir, "mcmail1.nod", "line 1", kBase);
    EXPECT_TRUE(config::SyncNodeStatusFile(dir.path(), {}));  // none yet: any line file
    EXPECT_EQ(TempDir::read(dir / "MCMAIL.NOD"), "line 1");

    TempDir other;
    // The copy must go into this mixed-case name; on a case-sensitive file system a fixed
    // MCMAIL.NOD would become a second file.
    writeAt(other, "Mcmail.Nod", "common", kBase);
    writeAt(other, "MCMAIL4.NOD", "line 4", kBase + 1);
    EXPECT_TRUE(config::SyncNodeStatusFile(other.path(), {}));
    EXPECT_EQ(TempDir::read(other / "Mcmail.Nod"), "line 4");
    struct stat st {};
    EXPECT_NE(::stat((other / "MCMAIL.NOD").c_str(), &st), 0);  // no second common file
}

TEST(SyncNodeStatusFile, FindsADosDirectoryThroughTheDriveMap) {
    TempDir dir;
    writeAt(dir, "MCM/TMP/MCMAIL.NOD", "common", kBase);
    writeAt(dir, "MCM/TMP/MCMAIL2.NOD", "line 2", kBase + 1);
    platform::DriveMap drives;
    // Drive C is the temporary directory, and the lower-case DOS path has to find MCM/TMP below it
    // whatever the case.
    drives.add('C', dir.path());
    EXPECT_TRUE(config::SyncNodeStatusFile("c:\\mcm\\tmp\\", drives));
    EXPECT_EQ(TempDir::read(dir / "MCM/TMP/MCMAIL.NOD"), "line 2");
    EXPECT_FALSE(config::SyncNodeStatusFile(dir / "nosuch/", {}));
}

}  // namespace
