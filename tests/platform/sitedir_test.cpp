// A directory others write: what SiteDir refuses, and that what it makes and replaces
// stays the site's.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/sitedir.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenMode;
using platform::SiteDir;

TEST(SiteDir, OpensOnlyRegularFilesOfItsOwnAndWritesInPlaceOnlyOneName) {
    TempDir dir;
    dir.write("site/DATA", "data");
    // This file lies outside the site, but two names inside lead to it: LINK as a symbolic link
    // and SECOND as a hard link. Writing through either would change it.
    dir.write("elsewhere", "theirs");
    fs::create_symlink(dir / "elsewhere", dir / "site/LINK");
    fs::create_hard_link(dir / "elsewhere", dir / "site/SECOND");
    fs::create_directories(dir / "site/SUB");
    const auto site = SiteDir::open(dir / "site");
    ASSERT_TRUE(site);
    struct Case {
        const char* name;
        OpenMode mode;
        int error;  // 0: it opens
    };
    // LINK is refused in every mode, with EEXIST for CreateExclusive because the name is taken.
    // SECOND may be read, but not written in place, as its file has two names. "data" finds DATA
    // whatever the case, and "../elsewhere" is not found although the file exists.
    const Case cases[] = {
        {"data", OpenMode::Read, 0},
        {"DATA", OpenMode::ReadWrite, 0},
        {"LINK", OpenMode::Read, ELOOP},
        {"LINK", OpenMode::Write, ELOOP},
        {"LINK", OpenMode::Append, ELOOP},
        {"LINK", OpenMode::CreateExclusive, EEXIST},
        {"SECOND", OpenMode::Read, 0},
        {"SECOND", OpenMode::Write, EMLINK},
        {"SECOND", OpenMode::ReadWrite, EMLINK},
        {"SUB", OpenMode::Read, EISDIR},
        {"../elsewhere", OpenMode::Read, ENOENT},
    };
    for (const Case& c : cases) {
        platform::File file;
        EXPECT_EQ(site->openFile(file, c.name, c.mode), c.error == 0) << c.name;
        EXPECT_EQ(file.error(), c.error) << c.name;
    }
    EXPECT_EQ(TempDir::read(dir / "elsewhere"), "theirs");  // never truncated

    // Write truncates only a file it may write.
    platform::File file;
    ASSERT_TRUE(site->openFile(file, "Data", OpenMode::Write));
    EXPECT_EQ(TempDir::read(dir / "site/DATA"), "");
    std::vector<std::string> made;
    ASSERT_FALSE(site->subdirectory("LINK", &made));  // a link to a file: not a directory
    EXPECT_EQ(errno, ENOTDIR);
    // Without the second argument an existing directory is still found, here in another case.
    EXPECT_TRUE(site->subdirectory("sub"));
    EXPECT_TRUE(site->subdirectory("NEW", &made));
    // The same vector went to the refused LINK call, so this also shows that the failure added
    // nothing to it.
    EXPECT_EQ(made, std::vector<std::string>{dir / "site/NEW"});
    EXPECT_TRUE(site->removeDirectory("NEW"));
    // The link itself is described, marked by faSysFile; the mask leaves its other attributes out
    // of the comparison.
    EXPECT_EQ(site->stat("LINK")->attributes & platform::faSysFile, platform::faSysFile);
}

TEST(SiteDir, AReplacementKeepsOwnerGroupAndModeAndRefusesALink) {
    TempDir dir;
    const std::string file = dir.write("site/USERDOES.4", "old\r\n");
    ::chmod(file.c_str(), 0640);
    // Only root may give a file to another owner, so other users check just the mode and the
    // content.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
    }
    const auto site = SiteDir::open(dir / "site/");
    ASSERT_TRUE(site);
    ASSERT_TRUE(site->replace("userdoes.4", "new\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Read under the old spelling: replacing "userdoes.4" must put the new content at USERDOES.4.
    EXPECT_EQ(TempDir::read(file), "new\r\n");
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    // The link leads to a file of the same site and is refused all the same.
    fs::create_symlink(file, dir / "site/LINK");
    EXPECT_FALSE(site->replace("LINK", "x"));
    EXPECT_EQ(errno, ELOOP);
    // The iterator skips "." and "..", so the two are USERDOES.4 and LINK; a temporary file would
    // make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "site"), {}), 2);  // nothing left over
}

TEST(SiteDir, TakesAFileAsideUnderANewHiddenNameAndGivesItBackOnlyWhereNoneIs) {
    TempDir dir;
    dir.write("site/0001000a.CUT", "mail");
    const auto site = SiteDir::open(dir / "site");
    platform::File file;
    ASSERT_TRUE(site->openFile(file, "0001000a.CUT", OpenMode::Read));
    std::string aside, other;
    ASSERT_TRUE(site->takeAside(file, "0001000a.CUT", aside));
    // rfind from position 0 asks whether the name starts so; what follows the last dot is left
    // open.
    EXPECT_EQ(aside.rfind(".0001000a.CUT.", 0), 0u) << aside;
    EXPECT_FALSE(fs::exists(dir / "site/0001000a.CUT"));
    char bytes[4];
    // A rename leaves the inode alone, so the descriptor opened before it still reads the mail.
    EXPECT_EQ(file.read(bytes, 4), 4);  // the file opened, under its new name

    dir.write("site/0001000A.cut", "theirs");  // the mailer made one meanwhile
    // A name that differs only in case counts as taken, though a case-sensitive file system could
    // hold both.
    EXPECT_FALSE(site->renameNew(aside, "0001000a.CUT"));
    EXPECT_EQ(errno, EEXIST);
    fs::remove(dir / "site/0001000A.cut");
    // Succeeds only if the refused attempt left the file under its aside name.
    EXPECT_TRUE(site->renameNew(aside, "0001000a.CUT"));
    EXPECT_EQ(TempDir::read(dir / "site/0001000a.CUT"), "mail");
}

}  // namespace
