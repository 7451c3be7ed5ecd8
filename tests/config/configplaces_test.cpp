// Where LOGLENS.CFG is looked for, and which one is read.

#include "config/configplaces.h"

#include <gtest/gtest.h>

#include <map>

#include "support/temp_dir.h"

namespace {

using Dirs = std::vector<std::string>;

// Date macros are expanded from this date. The files below use none, so it only keeps the tests
// independent of the clock.
const platform::LocalDateTime kStart = [] {
    platform::LocalDateTime d;
    d.year = 2026;
    d.month = 12;
    d.day = 24;
    return d;
}();

// The map is moved into the returned function, which therefore owns its variables and can outlive
// the caller's map.
config::EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        // An unset variable gives nullopt and an empty one gives "", so the cases below can tell
        // the two apart.
        const auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}

// XDG_CONFIG_HOME counts only when it is an absolute path; empty or relative, it gives way to HOME
// with .config. A relative HOME is dropped too, leaving no user directory. A trailing slash in
// either is not doubled.
TEST(ConfigDirectories, ProgramThenTheUsersThenTheSystems) {
    const struct {
        std::map<std::string, std::string> env;
        Dirs expected;
    } cases[] = {
        {{{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/home/s"}},
         {"/opt/ll/", "/x/cfg/loglens/", "/etc/loglens/"}},
        {{{"XDG_CONFIG_HOME", "/x/cfg/"}}, {"/opt/ll/", "/x/cfg/loglens/", "/etc/loglens/"}},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/s"}},
         {"/opt/ll/", "/home/s/.config/loglens/", "/etc/loglens/"}},
        {{{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/s/"}},
         {"/opt/ll/", "/home/s/.config/loglens/", "/etc/loglens/"}},
        {{{"HOME", "relative"}}, {"/opt/ll/", "/etc/loglens/"}},
        {{}, {"/opt/ll/", "/etc/loglens/"}},
    };
    // The label is the value of the first variable by name, so HOME's where both are set. The
    // empty map is tested first because its begin() must not be dereferenced.
    for (const auto& c : cases)
        EXPECT_EQ(config::configDirectories("/opt/ll", envOf(c.env)), c.expected)
            << (c.env.empty() ? "no variables" : c.env.begin()->second);
}

TEST(FindConfig, TheFirstReadableFileIsReadAndEveryPlaceIsNamed) {
    TempDir dir;
    const Dirs dirs{dir / "bin/", dir / "user/", dir / "system/"};
    // Writing a file below it makes LOGLENS.CFG itself a directory, which the search must pass
    // over.
    dir.write("bin/LOGLENS.CFG/inside", "a directory is no configuration");
    // The differing node counts tell which file was read: 4 for the user's, 7 for the system's.
    dir.write("user/loglens.cfg", "MAXNODES 4\n");
    dir.write("system/LOGLENS.CFG", "MAXNODES 7\n");

    config::FoundConfig found = config::findConfig(dirs, kStart, "/bin/sh");
    EXPECT_EQ(found.settings.maxNodes, 4);
    EXPECT_EQ(found.path, dir / "user/loglens.cfg");  // as spelled on disk
    // Places keep the upper-case name even where the file on disk is lower-case, and include the
    // one after the match.
    const Dirs places{dir / "bin/LOGLENS.CFG", dir / "user/LOGLENS.CFG",
                      dir / "system/LOGLENS.CFG"};
    EXPECT_EQ(found.places, places);
    EXPECT_EQ(config::configPlacesLines(found),
              (Dirs{"LOGLENS.CFG is looked for in this order:", "  " + places[0], "  " + places[1],
                    "  " + places[2], "Read: " + found.path,
                    "loglens --check-config names what in LOGLENS.CFG is wrong, by its line."}));

    // One beside the program comes first.
    dir.write("bin2/LOGLENS.CFG", "MAXNODES 2\r\n");
    // dirs[1] still holds the file with 4 nodes, so getting 2 proves that the order of directories
    // decides.
    EXPECT_EQ(config::findConfig({dir / "bin2/", dirs[1]}, kStart, "/bin/sh").settings.maxNodes, 2);
}

TEST(FindConfig, NoneGivesTheDefaultsAndSaysWhereItLooked) {
    // The three directories are never created; a missing directory counts the same as a missing
    // file.
    TempDir dir;
    const config::FoundConfig found =
        config::findConfig({dir / "a/", dir / "b/", dir / "c/"}, kStart, "/bin/sh");
    EXPECT_EQ(found.path, "");
    EXPECT_EQ(found.settings.maxNodes, 10);
    EXPECT_EQ(found.settings.mcmLog, "");
    EXPECT_FALSE(found.settings.autoFake);
    EXPECT_FALSE(found.settings.nodelistConfigured);
    const Dirs lines = config::configPlacesLines(found);
    // A heading, three places, the verdict and the hint make six. ASSERT stops the test here if
    // the count differs, before lines[4] is read.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "None of them is there: every setting has its default.");
    EXPECT_EQ(config::noConfigLine(found),
              "no LOGLENS.CFG in " + dir / "a/LOGLENS.CFG" + ", " + dir / "b/LOGLENS.CFG" + " or " +
                  dir / "c/LOGLENS.CFG" + "; every setting has its default");
}

}  // namespace
