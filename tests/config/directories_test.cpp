/*
 * Feeds directoriesFrom a lookup backed by a map instead of the process environment, so a case
 * fixes exactly which variables are set. A table pairs such a map with the four directories
 * expected from it.
 */
#include "config/directories.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Env = std::map<std::string, std::string>;

config::Directories fromEnv(const Env& env) {
    // A missing key gives nullopt and an empty value gives an empty string, so the callee can tell
    // the two apart.
    return config::directoriesFrom([&env](const std::string& name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
}

TEST(DirectoriesFrom, DerivesEachDirectoryFromTheEnvironment) {
    struct Case {
        Env env;
        std::string mcm, scr, tmp, ra;
    };
    const Case cases[] = {
        {{}, "", "", "", ""},  // unset: the current directory
        {{{"MCM", ""}, {"RA", ""}}, "", "", "", ""},
        {{{"MCM", "/fido/mcm"}}, "/fido/mcm/", "/fido/mcm/", "/fido/mcm/", ""},
        {{{"MCM", "C:\\MCM\\"}, {"MCMSCR", "D:\\SCR"}}, "C:\\MCM\\", "D:\\SCR/", "C:\\MCM\\", ""},
        {{{"MCMSCR", "/scr/"}, {"MCMTMP", "/tmp/mcm"}}, "", "/scr/", "/tmp/mcm/", ""},
        {{{"MCM", "/m"}, {"MCMSCR", ""}, {"MCMTMP", ""}}, "/m/", "/m/", "/m/", ""},
        {{{"RA", "/fido/ra"}}, "", "", "", "/fido/ra/"},
        {{{"RA", "C:\\RA\\"}}, "", "", "", "C:\\RA\\"},
    };
    for (const auto& c : cases) {
        const auto dirs = fromEnv(c.env);
        const std::string shown = c.env.empty() ? "<empty>" : c.env.begin()->second;
        EXPECT_EQ(dirs.mcMailDir, c.mcm) << shown;
        EXPECT_EQ(dirs.mcMailScrDir, c.scr) << shown;
        EXPECT_EQ(dirs.mcMailTmpDir, c.tmp) << shown;
        EXPECT_EQ(dirs.raDir, c.ra) << shown;
    }
}

}  // namespace
