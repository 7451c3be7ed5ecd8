/*
 * Runs config::filesMatching on files in a fresh temporary directory and compares the returned
 * paths as whole lists, so their order counts as well as their content. The first test sets the
 * modification times by hand, since the order rests on them; the second feeds patterns that must
 * not be expanded the way a shell would.
 */
#include "config/logpattern.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

// utimes takes the access time first and the modification time second; both get the same value. A
// failed ASSERT leaves only this helper, not the calling test.
void setModified(const std::string& path, time_t seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

// Rotated as logrotate leaves them: the oldest has the highest number.
TEST(FilesMatching, RotatedLogsComeOldestFirst) {
    TempDir dir;
    const time_t day = 86400;
    const time_t now = 1700000000;
    struct File {
        std::string name;
        time_t modified;
    };
    const File files[] = {
        {"binkd", now},
        {"binkd.1", now - day},
        {"binkd.2.gz", now - 2 * day},
        {"binkd.3.gz", now - 3 * day},
        {"binkd.b", now - 3 * day},  // the same time: by name
        {"other", now - 9 * day},
    };
    for (const File& f : files)
        setModified(dir.write(f.name, "x"), f.modified);
    std::filesystem::create_directory(dir / "binkd.d");  // a directory is no log
    EXPECT_EQ(config::filesMatching(dir / "binkd*"),
              (std::vector<std::string>{dir / "binkd.3.gz", dir / "binkd.b", dir / "binkd.2.gz",
                                        dir / "binkd.1", dir / "binkd"}));
    EXPECT_EQ(config::filesMatching(dir / "binkd"), std::vector<std::string>{dir / "binkd"});
}

TEST(FilesMatching, APatternNamesFilesAndNothingElse) {
    TempDir dir;
    dir.write("a", "x");
    dir.write("b", "x");
    // The pattern built with length 2 keeps its NUL; cut there, it would name the existing file a
    // and match.
    for (const std::string& pattern :
         {dir / "{a,b}", dir / "none*", std::string("~/") + "nothing-here-*", std::string(),
          dir / std::string("a\0", 2), dir / "$(touch x)", dir / "`a`"})
        EXPECT_EQ(config::filesMatching(pattern), std::vector<std::string>{}) << pattern;
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_EQ(config::filesMatching(dir / "[ab]").size(), 2u);
}

}  // namespace
