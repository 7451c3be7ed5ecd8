/*
 * Checks that file operations can be made to fail on demand, and how the platform layer behaves
 * when they do. A ScopedFault names an operation, a predicate on the path and an error code, and
 * acts until it goes out of scope; the inner blocks in these tests therefore mark how long a fault
 * lasts. Calls inside a block show the failure, and checks after it show what is left on disk and
 * that the same call works again. A failing write or a cut read still passes half of its bytes,
 * which is what the expected contents rest on.
 */
#include "platform/faultinjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

using platform::FileOp;
using platform::ScopedFault;

// Captures the tail by value, because the fault calls the predicate after this function has
// returned.
ScopedFault::PathPredicate endsWith(std::string tail) {
    return [tail](std::string_view path) { return path.ends_with(tail); };
}

TEST(FaultInjection, RemoveFailsOnlyForMatchingPathsWhileTheFaultLives) {
    TempDir dir;
    const std::string kept = dir.write("NODE3.RA", "message");
    const std::string other = dir.write("NODE4.RA", "message");
    {
        ScopedFault fault(FileOp::removeFile, endsWith("NODE3.RA"), EACCES);
        // Cleared first, so that the code seen afterwards must come from the failing call.
        errno = 0;
        EXPECT_FALSE(platform::removeFile(kept));
        EXPECT_EQ(errno, EACCES);
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_TRUE(platform::removeFile(other));
        EXPECT_FALSE(std::filesystem::exists(other));
        // The removal of NODE4.RA is not counted: hits() grows when the predicate accepts the
        // path.
        EXPECT_EQ(fault.hits(), 1);
    }
    EXPECT_TRUE(platform::removeFile(kept));
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(FaultInjection, NestedFaultsAnswerNewestFirstAndEndInTurn) {
    TempDir dir;
    const std::string a = dir.write("A", "");
    const std::string b = dir.write("B", "");
    // Matches any path, so whatever the inner fault does not claim falls through to this one.
    ScopedFault outer(
        FileOp::removeFile, [](std::string_view) { return true; }, EPERM);
    {
        ScopedFault inner(FileOp::removeFile, endsWith("/A"), EBUSY);
        errno = 0;
        EXPECT_FALSE(platform::removeFile(a));
        EXPECT_EQ(errno, EBUSY);
        errno = 0;
        EXPECT_FALSE(platform::removeFile(b));  // not inner's: the outer fault answers
        EXPECT_EQ(errno, EPERM);
        EXPECT_EQ(inner.hits(), 1);
    }
    errno = 0;
    EXPECT_FALSE(platform::removeFile(a));
    EXPECT_EQ(errno, EPERM);
    // One hit for B inside the block and one for A after it. The first attempt on A was answered
    // by the inner fault and does not count here.
    EXPECT_EQ(outer.hits(), 2);
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(b));
}

TEST(FaultInjection, AWriteFailingPartWayIsTakenBack) {
    using platform::OpenMode;
    struct Case {
        const char* what;
        OpenMode mode;
        int64_t at;  // where the write starts; -1 for the end an append goes to
    };
    // Half of the eight bytes reach the file before the error. At 4 they overwrite "4567", at 8
    // they would lengthen the file to 12 bytes, and at 20 they would also leave a gap of zeros, so
    // taking the write back means restoring both old bytes and old length.
    const std::vector<Case> cases = {
        {"a record overwritten in the middle", OpenMode::ReadWrite, 4},
        {"a record reaching beyond the end", OpenMode::ReadWrite, 8},
        {"a record beyond a gap", OpenMode::ReadWrite, 20},
        {"an append", OpenMode::Append, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("USERON.BBS", "0123456789");
        platform::File file;
        ASSERT_TRUE(file.open(path, c.mode));
        // An append goes to the end by itself, so that case starts without a seek.
        if (c.at >= 0) {
            ASSERT_TRUE(file.seek(c.at));
        }
        {
            ScopedFault full(FileOp::writeFile, endsWith("USERON.BBS"), ENOSPC);
            EXPECT_FALSE(file.write("abcdefgh"));
            EXPECT_EQ(file.error(), ENOSPC);
            EXPECT_EQ(full.hits(), 1);
        }
        EXPECT_EQ(TempDir::read(path), "0123456789");
        // The file goes on from where the failed write began.
        EXPECT_TRUE(file.write("abcdefgh"));
        std::string expected = "0123456789";
        const size_t at = c.at < 0 ? expected.size() : static_cast<size_t>(c.at);
        // The model of a successful write: for a start at 20 the string grows from 10 to 28 bytes,
        // with zeros in 10 to 19, before the last eight are replaced. For an append the start is
        // 10 and the result has 18 bytes.
        expected.resize(std::max(expected.size(), at + 8), '\0');
        expected.replace(at, 8, "abcdefgh");
        EXPECT_EQ(TempDir::read(path), expected);
    }
}

TEST(FaultInjection, AnAppendOfAnotherWriterIsNeverCutWithOurs) {
    TempDir dir;
    const std::string path = dir.write("NODE3.RA", "old\r\n");
    platform::File ours;
    ASSERT_TRUE(ours.open(path, platform::OpenMode::Append));
    // The BBS appends as our write starts, then the disk fills after half of ours.
    ScopedFault full(
        FileOp::writeFile,
        [&](std::string_view) {
            // The predicate serves as a hook: it runs when our write has begun but before our
            // bytes are out, which places the other writer's line exactly in between.
            std::ofstream(path, std::ios::binary | std::ios::app) << "bbs\r\n";
            return true;
        },
        ENOSPC);
    EXPECT_FALSE(ours.write("sysop\r\n"));
    EXPECT_EQ(full.hits(), 1);
    // Half of seven bytes is three, hence "sys". It has to stay, since cutting the file back to
    // its former five bytes would take the line of the other writer with it.
    EXPECT_EQ(TempDir::read(path),
              "old\r\nbbs\r\n"
              "sys");
}

TEST(FaultInjection, OpenReadSyncAndDirectoryFaults) {
    TempDir dir;
    const std::string path = dir.write("MCMAIL.INT", "0123456789");
    platform::File file;
    {
        ScopedFault gone(FileOp::openFile, endsWith("MCMAIL.INT"), ENOENT);
        // One File object is tried in each mode, which also shows that a failed open leaves it
        // usable for the next.
        for (const auto mode : {platform::OpenMode::Read, platform::OpenMode::Write,
                                platform::OpenMode::Append, platform::OpenMode::ReadWrite}) {
            EXPECT_FALSE(file.open(path, mode));
            EXPECT_EQ(file.error(), ENOENT);
        }
        EXPECT_EQ(gone.hits(), 4);
    }
    EXPECT_EQ(TempDir::read(path), "0123456789");  // the write open truncated nothing

    ASSERT_TRUE(file.open(path, platform::OpenMode::Read));
    char buffer[10];
    {
        // With an error of 0 a read is cut short instead of failing: it returns 5 of 10 bytes, and
        // the next read goes on at offset 5.
        ScopedFault cut(FileOp::readFile, endsWith("MCMAIL.INT"), 0);
        EXPECT_EQ(file.read(buffer, 10), 5);
        EXPECT_EQ(std::string(buffer, 5), "01234");
    }
    EXPECT_EQ(file.read(buffer, 10), 5);
    EXPECT_EQ(std::string(buffer, 5), "56789");
    file.close();

    {
        ScopedFault unsynced(FileOp::syncFile, endsWith("MCMAIL.INT"), EIO);
        // The sync fails before the new content takes the place of the old, so the old file must
        // survive.
        EXPECT_FALSE(platform::replaceFile(path, "new content"));
        EXPECT_EQ(unsynced.hits(), 1);
    }
    EXPECT_EQ(TempDir::read(path), "0123456789");
    // Counts the entries of the directory; more than one would mean that a temporary file was left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    {
        ScopedFault noDir(FileOp::makeDirectory, endsWith("OUT.002"), EACCES);
        errno = 0;
        EXPECT_FALSE(platform::makeDirectories(dir / "OUT.002"));
        EXPECT_EQ(errno, EACCES);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "OUT.002"));
    // Succeeds once the fault is gone, so the failure above was not caused by the path.
    EXPECT_TRUE(platform::makeDirectories(dir / "OUT.002"));
}

}  // namespace
