/*
 * Checks DOS wildcard matching on bare names, then directory searches over real files. The
 * matching test runs a table of names and patterns and touches no disk. The search tests get a
 * freshly filled temporary directory from the fixture, call next() until it returns false, and
 * compare what came out in order. The expected lists are sorted by byte value, so a leading dot
 * sorts before capitals and capitals before small letters.
 */
#include "platform/dirsearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

struct MatchCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(DosPattern, MatchesAsDosDoes) {
    const MatchCase cases[] = {
        {"MCMAIL.NOD", "*.*", true},
        {"README", "*.*", true},
        {"README", "*", true},
        {"A.B.C", "*", true},
        {"MCMAIL.NOD", "mcmail.nod", true},
        {"mcmail.nod", "MCMAIL.NOD", true},
        {"MCMAIL.NOD", "MCMAIL?.NOD", true},
        {"MCMAIL3.NOD", "MCMAIL?.NOD", true},
        {"MCMAIL33.NOD", "MCMAIL?.NOD", false},
        {"MCMAIL.NOD", "MCMAIL??.NOD", true},
        {"AB.TXT", "A??B.TXT", false},
        {"0017002D.FLO", "*.?LO", true},
        {"0017002D.CLO", "*.?lo", true},
        {"0017002D.LO", "*.?LO", false},
        {"0017002D.FLOW", "*.?LO", false},
        {"MCM05.LOG", "MCM*.LOG", true},
        {"MCM05.LOGX", "MCM*.LOG", false},
        {"OUT.002", "OUT.*", true},
        {"OUT", "OUT.*", true},
        {"OUTER.002", "OUT.*", false},
        {"FOO", "FOO", true},
        {"FOO.TXT", "FOO", false},
        {"FOO", "FOO.???", true},
        {"FOO.C", "FOO.???", true},
        {"FOO.CPPX", "FOO.???", false},
        {"ARCHIVE.TAR.GZ", "*.GZ", true},
        {"ARCHIVE.TAR.GZ", "ARCHIVE.*", false},
        {"ARCHIVE.TAR.GZ", "ARCHIVE.TAR.*", true},
        {"RABUSY.3", "RABUSY.?", true},
        {"RABUSY.12", "RABUSY.?", false},
        {"X", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::matchesDosPattern(c.name, c.pattern), c.matches)
            << c.name << " against " << c.pattern;
    }
}

class DirSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("A.TXT", "aaaa");
        dir.write("b.txt", "bb");
        dir.write("c.log", "c");
        dir.write(".hidden.txt", "h");
        // SUB.TXT and pipe.txt bear names that fit "*.txt", so that their kind, not their name,
        // decides whether a search reports them.
        dir.write("LOCKED.TXT", "locked");
        ::chmod((dir / "LOCKED.TXT").c_str(), 0444);
        ::mkdir((dir / "SUB.TXT").c_str(), 0755);
        ::mkfifo((dir / "pipe.txt").c_str(), 0644);
    }

    // Keeps the order in which the search yields its entries, so callers check the sorting along
    // with the selection.
    std::vector<std::string> names(const std::string& pattern, uint8_t attributes) {
        std::vector<std::string> found;
        platform::DirSearch search(pattern, attributes);
        platform::DirEntry entry;
        while (search.next(entry))
            found.push_back(entry.name);
        return found;
    }

    TempDir dir;
};

TEST_F(DirSearchTest, FiltersByAttributeAsDos) {
    using V = std::vector<std::string>;
    const std::string p = dir / "*.txt";
    // The mask adds kinds of entries to the ordinary files instead of selecting by them:
    // LOCKED.TXT is read-only and still appears with a mask of 0.
    EXPECT_EQ(names(p, 0), (V{"A.TXT", "LOCKED.TXT", "b.txt"}));
    EXPECT_EQ(names(p, platform::faReadOnly | platform::faArchive),
              (V{"A.TXT", "LOCKED.TXT", "b.txt"}));
    // Directory, hidden and system bits each let in one more entry: SUB.TXT, the dot file and the
    // fifo.
    EXPECT_EQ(names(p, platform::faDirectory), (V{"A.TXT", "LOCKED.TXT", "SUB.TXT", "b.txt"}));
    EXPECT_EQ(names(p, platform::faHidden), (V{".hidden.txt", "A.TXT", "LOCKED.TXT", "b.txt"}));
    EXPECT_EQ(names(p, platform::faSysFile), (V{"A.TXT", "LOCKED.TXT", "b.txt", "pipe.txt"}));
    EXPECT_EQ(names(p, platform::faAnyFile),
              (V{".hidden.txt", "A.TXT", "LOCKED.TXT", "SUB.TXT", "b.txt", "pipe.txt"}));
    EXPECT_EQ(names(dir / "*.*", 0), (V{"A.TXT", "LOCKED.TXT", "b.txt", "c.log"}));
    EXPECT_TRUE(names(dir / "*.none", platform::faAnyFile).empty());
    EXPECT_TRUE(names(dir / "missing/*.*", platform::faAnyFile).empty());
}

TEST_F(DirSearchTest, ReportsEachMatchAsStored) {
    platform::DirSearch search(dir / "*.TXT", platform::faDirectory);
    platform::DirEntry entry;
    std::vector<platform::DirEntry> found;
    while (search.next(entry))
        found.push_back(entry);
    // An assertion that stops the test, because the lines below index up to found[3].
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, "A.TXT");
    EXPECT_EQ(found[0].size, 4);
    EXPECT_EQ(found[0].attributes, platform::faArchive);
    EXPECT_EQ(found[1].name, "LOCKED.TXT");
    EXPECT_EQ(found[1].attributes, platform::faArchive | platform::faReadOnly);
    EXPECT_EQ(found[2].name, "SUB.TXT");
    EXPECT_EQ(found[2].attributes, platform::faDirectory);
    EXPECT_EQ(found[3].name, "b.txt");
    EXPECT_EQ(found[3].size, 2);
    // A search entry and statFile must agree on the times, so that callers may compare one with
    // the other.
    const auto st = platform::statFile(dir / "b.txt");
    ASSERT_TRUE(st);
    EXPECT_EQ(found[3].dosTime, st->dosTime);
    EXPECT_EQ(found[3].mtimeNs, st->mtimeNs);
    EXPECT_NE(found[3].dosTime, 0u);
    // The loop above already ended on false; a finished search must stay finished when asked
    // again.
    EXPECT_FALSE(search.next(entry));
}

TEST_F(DirSearchTest, FindsTheDirectoryInAnyCase) {
    dir.write("Sub/MCMAIL.NOD", "n");
    dir.write("Sub/MCMAIL3.NOD", "n");
    dir.write("Sub/MCMAIL3.BAK", "n");
    // The directory is found as "Sub" and the results carry their stored capitals, not the
    // spelling of the pattern.
    EXPECT_EQ(names(dir / "sub/mcmail?.nod", 0),
              (std::vector<std::string>{"MCMAIL.NOD", "MCMAIL3.NOD"}));
    EXPECT_EQ(names(dir / "SUB/*.bak", 0), (std::vector<std::string>{"MCMAIL3.BAK"}));
}

}  // namespace
