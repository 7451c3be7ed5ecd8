// The stat memo: one look at each file per scope, and what opening a file forgets.

#include "platform/statmemo.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

TEST(StatMemo, AFileIsLookedAtOnceAScope) {
    TempDir dir;
    const std::string flag = dir / "RABUSY.3";
    {
        const platform::StatMemo memo;
        EXPECT_FALSE(platform::statFile(flag));
        dir.write("RABUSY.3", "");
        EXPECT_FALSE(platform::statFile(flag));  // as seen at the first look
    }
    EXPECT_TRUE(platform::statFile(flag));  // no memo: the system answers
}

TEST(StatMemo, SmallFilesAreReadOnceAScope) {
    TempDir dir;
    const std::string file = dir.write("MCMAIL.INT", "one");
    {
        const platform::StatMemo memo;
        EXPECT_EQ(platform::readSmallFile(file, 100), "one");
        dir.write("MCMAIL.INT", "two");
        EXPECT_EQ(platform::readSmallFile(file, 100), "one");
        EXPECT_FALSE(platform::readSmallFile(dir / "missing", 100));
        EXPECT_FALSE(platform::readSmallFile(file, 2));  // larger than the limit
    }
    EXPECT_EQ(platform::readSmallFile(file, 100), "two");
}

TEST(StatMemo, OpeningAFileForgetsWhatWasSeenOfIt) {
    // A status taken after a read must be fresh: the screen file's torn-read test.
    TempDir dir;
    const std::string file = dir.write("MCMAIL1.SCR", "abc");
    const platform::StatMemo memo;
    ASSERT_TRUE(platform::statFile(file));
    EXPECT_EQ(platform::statFile(file)->size, 3);
    platform::File out;
    ASSERT_TRUE(out.open(file, platform::OpenMode::Write));
    ASSERT_TRUE(out.write("abcde"));
    out.close();
    ASSERT_TRUE(platform::statFile(file));
    EXPECT_EQ(platform::statFile(file)->size, 5);
}

}  // namespace
