/*
 * Checks the readers of uptime, load, memory, host name and disk space, first against directories
 * laid out like /proc and then against the running system. A Reading has a value or else a failure
 * text, and the tests look at both. Known figures show how the files are parsed, and a table of
 * missing and malformed files fixes the exact wording of the failures. The last test has places
 * grouped by file system, with an unreadable one kept as an entry of its own.
 */
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

// A /proc of its own: path() without its trailing "/" is the root.
class ProcFixture : public ::testing::Test {
  protected:
    // The failure texts name root + "/" + file, so a slash left on here would appear twice in
    // them.
    std::string root() const { return dir.path().substr(0, dir.path().size() - 1); }

    TempDir dir;
};

TEST_F(ProcFixture, ReadsUptimeLoadAndMemory) {
    dir.write("uptime", "273601.52 1054210.95\n");
    dir.write("loadavg", "0.52 1.50 12.25 2/611 48213\n");
    // MemAvailableX stands before the real line to catch a reader that compares only the start of
    // the name: it would take 1 kB.
    dir.write("meminfo",
              "MemTotal:        8048576 kB\n"
              "MemFree:          123456 kB\n"
              "MemAvailableX:         1 kB\n"
              "MemAvailable:    4024288 kB\n");
    const platform::Reading<int64_t> up = platform::readUptime(root());
    ASSERT_TRUE(up.value) << up.failure;
    // The fraction is cut off: 273601.52 gives 273601.
    EXPECT_EQ(*up.value, 273601);
    const platform::Reading<platform::LoadAverage> load = platform::readLoadAverage(root());
    ASSERT_TRUE(load.value) << load.failure;
    EXPECT_DOUBLE_EQ(load.value->one, 0.52);
    EXPECT_DOUBLE_EQ(load.value->five, 1.5);
    EXPECT_DOUBLE_EQ(load.value->fifteen, 12.25);
    const platform::Reading<platform::MemoryFigures> memory = platform::readMemory(root());
    ASSERT_TRUE(memory.value) << memory.failure;
    // The file counts in units of 1024 bytes: 8048576 kB are 8241741824 bytes, more than 32 bits
    // hold, hence the ull.
    EXPECT_EQ(memory.value->total, 8048576ull * 1024);
    EXPECT_EQ(memory.value->available, 4024288ull * 1024);
}

TEST_F(ProcFixture, SaysWhatCouldNotBeRead) {
    struct Case {
        std::string file;
        std::optional<std::string> content;  // none: missing; "/": a directory
    };
    // The s suffix keeps the three NULs, which would otherwise make an empty string. "nan" and
    // "-5" are numbers to a common parser but no uptime, and the twenty nines exceed the 64-bit
    // range (about 1.8e19).
    const Case cases[] = {
        {"uptime", std::nullopt},
        {"uptime", ""},
        {"uptime", "\0\0\0"s},
        {"uptime", "-5 3\n"},
        {"uptime", "nan 3\n"},
        {"uptime", "/"},
        {"loadavg", "0.52 1.50\n"},
        {"loadavg", "0.52 x 0.3\n"},
        {"loadavg", std::nullopt},
        {"meminfo", "MemTotal: 8048576 kB\n"},  // a kernel before MemAvailable
        {"meminfo", "MemTotal: 8048576 kB\nMemAvailable: lots\n"},
        {"meminfo", "MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n"},
        {"meminfo", std::nullopt},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so that a file written for one cannot stand in for the
        // missing file of another.
        TempDir proc;
        const std::string root = proc.path().substr(0, proc.path().size() - 1);
        const std::string path = root + "/" + c.file;
        // The wording for content that was read but not understood; the two branches below replace
        // it where the system itself reports an error.
        std::string expected = "cannot read " + path + ": not in the expected form";
        if (!c.content) {
            expected = "cannot read " + path + ": No such file or directory";
        } else if (*c.content == "/") {
            // Linux lets a directory be opened for reading and fails only at the read, so this
            // case reaches the error after a successful open.
            std::filesystem::create_directory(path);
            expected = "cannot read " + path + ": Is a directory";
        } else {
            proc.write(c.file, *c.content);
        }
        std::string failure;
        bool read = false;
        // The three readers return different types, so each result is reduced to whether there is
        // a value and what the failure says.
        if (c.file == "uptime") {
            const auto r = platform::readUptime(root);
            read = r.value.has_value();
            failure = r.failure;
        } else if (c.file == "loadavg") {
            const auto r = platform::readLoadAverage(root);
            read = r.value.has_value();
            failure = r.failure;
        } else {
            const auto r = platform::readMemory(root);
            read = r.value.has_value();
            failure = r.failure;
        }
        EXPECT_FALSE(read) << c.file << " " << c.content.value_or("(missing)");
        EXPECT_EQ(failure, expected) << c.content.value_or("(missing)");
    }
}

// The figures of the running machine are not known, so only their presence and their relation to
// each other are checked.
TEST(SystemReaders, ReadTheRunningSystem) {
    const platform::Reading<std::string> host = platform::readHostName();
    ASSERT_TRUE(host.value) << host.failure;
    EXPECT_FALSE(host.value->empty());
    EXPECT_TRUE(platform::readUptime().value);
    EXPECT_TRUE(platform::readLoadAverage().value);
    const auto memory = platform::readMemory();
    ASSERT_TRUE(memory.value);
    EXPECT_LE(memory.value->available, memory.value->total);
}

TEST(FileSystemsOf, GroupsThePlacesByTheirFileSystemAndSaysWhichCannotBeRead) {
    TempDir dir;
    dir.write("out/x", "");
    dir.write("log/x", "");
    const std::string missing = dir / "nowhere";
    const std::vector<platform::FileSystemUse> uses = platform::fileSystemsOf({
        {"Outbound", dir / "out"},
        {"Logs", dir / "log"},
        {"Logs", dir / "out"},
        {"BBS", missing},
        {"BBS", "/proc"},  // a file system of its own
    });
    // out and log share the temporary directory's file system and become one entry; the missing
    // path and /proc make the other two. Both of those are called BBS, yet are not merged: the
    // file system decides, not the name.
    ASSERT_EQ(uses.size(), 3u);
    // "Logs" was given twice for this file system but is listed once, and the path is that of the
    // first place named.
    EXPECT_EQ(uses[0].names, (std::vector<std::string>{"Outbound", "Logs"}));
    EXPECT_EQ(uses[0].path, dir / "out");
    ASSERT_TRUE(uses[0].space.value);
    EXPECT_GT(uses[0].space.value->total, 0u);
    EXPECT_LE(uses[0].space.value->available, uses[0].space.value->total);
    EXPECT_EQ(uses[1].names, std::vector<std::string>{"BBS"});
    EXPECT_FALSE(uses[1].space.value);
    EXPECT_EQ(uses[1].space.failure, "cannot read " + missing + ": No such file or directory");
    EXPECT_EQ(uses[2].path, "/proc");
    EXPECT_TRUE(uses[2].space.value);
    // Cut at the NUL this would be /tmp, which can be read; the failure must name the whole path,
    // NUL included.
    EXPECT_EQ(platform::readSpace("/tmp\0x"s).failure,
              "cannot read "s + "/tmp\0x"s + ": No such file or directory");
}

}  // namespace
