// Looking up names without regard to case lists a directory once per change.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <ctime>
#include <string>

#include "platform/faultinjection.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

// Gives the directory a modification time this many seconds from now, as a
// directory changed long ago (or by a clock ahead of ours) has.
void setDirectoryTime(const std::string& dir, time_t fromNow) {
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + fromNow, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0) << dir;
}

// Counts the directory listings while it lives; they still happen.
class ListingCounter {
  public:
    ListingCounter()
        : fault_(
              platform::FileOp::listDirectory,
              [this](std::string_view) {
                  ++count_;
                  return false;
              },
              0) {}
    int count() const { return count_; }

  private:
    int count_ = 0;
    platform::ScopedFault fault_;
};

constexpr time_t kLongAgo = -3600;

TEST(DirectoryCache, AnUnchangedDirectoryIsListedOnce) {
    TempDir dir;
    dir.write("Rabusy.1", "");
    dir.write("Userdoes.1", "");
    setDirectoryTime(dir.path(), kLongAgo);
    const ListingCounter listings;
    for (int tick = 0; tick < 10; ++tick) {
        EXPECT_EQ(platform::resolveExisting(dir / "RABUSY.1"), dir / "Rabusy.1");
        EXPECT_EQ(platform::resolveExisting(dir / "USERDOES.1"), dir / "Userdoes.1");
        EXPECT_EQ(platform::resolveExisting(dir / "MCMSLEEP.1"), dir / "MCMSLEEP.1");
    }
    EXPECT_EQ(listings.count(), 1);
}

TEST(DirectoryCache, ChangesAndCaseVariantsAreSeen) {
    TempDir dir;
    setDirectoryTime(dir.path(), kLongAgo);
    EXPECT_EQ(platform::resolveExisting(dir / "MCMSCAN.1"), dir / "MCMSCAN.1");
    dir.write("mcmscan.1", "");
    EXPECT_EQ(platform::resolveExisting(dir / "MCMSCAN.1"), dir / "mcmscan.1");
    setDirectoryTime(dir.path(), kLongAgo);
    ASSERT_EQ(std::rename((dir / "mcmscan.1").c_str(), (dir / "McmScan.1").c_str()), 0);
    EXPECT_EQ(platform::resolveExisting(dir / "MCMSCAN.1"), dir / "McmScan.1");
    // A second variant: the smallest name wins, as without a cache.
    setDirectoryTime(dir.path(), kLongAgo);
    dir.write("MCMscan.1", "");
    EXPECT_EQ(platform::resolveExisting(dir / "mcmscan.1"), dir / "MCMscan.1");
    setDirectoryTime(dir.path(), kLongAgo);
    ASSERT_EQ(::unlink((dir / "MCMscan.1").c_str()), 0);
    ASSERT_EQ(::unlink((dir / "McmScan.1").c_str()), 0);
    EXPECT_EQ(platform::resolveExisting(dir / "mcmscan.1"), dir / "mcmscan.1");
}

TEST(DirectoryCache, ARecentlyChangedDirectoryIsListedAgain) {
    // A change in the same tick of the file system's clock keeps the time: until
    // the time lies back far enough, the directory is listed again (at most every
    // 200 ms), so a file made in that tick is found all the same.
    TempDir dir;
    dir.write("Rabusy.2", "");
    setDirectoryTime(dir.path(), 0);
    const ListingCounter listings;
    EXPECT_EQ(platform::resolveExisting(dir / "RABUSY.2"), dir / "Rabusy.2");
    EXPECT_EQ(listings.count(), 1);
    dir.write("Userdoes.2", "");
    setDirectoryTime(dir.path(), 0);  // the same time as before
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(platform::resolveExisting(dir / "USERDOES.2"), dir / "Userdoes.2");
    EXPECT_EQ(listings.count(), 2);
}

TEST(DirectoryCache, AFailedListingIsNotKept) {
    TempDir dir;
    dir.write("Node1.ra", "");
    setDirectoryTime(dir.path(), kLongAgo);
    {
        const platform::ScopedFault fail(
            platform::FileOp::listDirectory, [](std::string_view) { return true; }, EIO);
        EXPECT_EQ(platform::resolveExisting(dir / "NODE1.RA"), dir / "NODE1.RA");
    }
    EXPECT_EQ(platform::resolveExisting(dir / "NODE1.RA"), dir / "Node1.ra");
}

TEST(DirectoryCache, KeepsABoundedNumberOfDirectories) {
    TempDir dir;
    constexpr int kDirectories = 100;  // more than are kept
    for (int i = 0; i < kDirectories; ++i) {
        const std::string sub = "d" + std::to_string(i) + "/";
        dir.write(sub + "Flag", "");
        setDirectoryTime(dir / sub, kLongAgo);
    }
    const ListingCounter listings;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kDirectories; ++i) {
            const std::string sub = dir / ("d" + std::to_string(i) + "/");
            EXPECT_EQ(platform::resolveExisting(sub + "FLAG"), sub + "Flag");
        }
    }
    // Each directory in both rounds: the least recently used ones were dropped.
    EXPECT_EQ(listings.count(), 2 * kDirectories);
}

}  // namespace
