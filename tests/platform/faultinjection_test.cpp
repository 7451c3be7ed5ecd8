#include "platform/faultinjection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

using platform::FileOp;
using platform::ScopedFault;

ScopedFault::PathPredicate endsWith(std::string tail) {
    return [tail](std::string_view path) { return path.ends_with(tail); };
}

TEST(FaultInjection, RemoveFailsOnlyForMatchingPathsWhileTheFaultLives) {
    TempDir dir;
    const std::string kept = dir.write("NODE3.RA", "message");
    const std::string other = dir.write("NODE4.RA", "message");
    {
        ScopedFault fault(FileOp::removeFile, endsWith("NODE3.RA"), EACCES);
        errno = 0;
        EXPECT_FALSE(platform::removeFile(kept));
        EXPECT_EQ(errno, EACCES);
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_TRUE(platform::removeFile(other));
        EXPECT_FALSE(std::filesystem::exists(other));
        EXPECT_EQ(fault.hits(), 1);
    }
    EXPECT_TRUE(platform::removeFile(kept));
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(FaultInjection, NestedFaultsAnswerNewestFirstAndEndInTurn) {
    TempDir dir;
    const std::string a = dir.write("A", "");
    const std::string b = dir.write("B", "");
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
    EXPECT_EQ(outer.hits(), 2);
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_TRUE(std::filesystem::exists(b));
}

}  // namespace
