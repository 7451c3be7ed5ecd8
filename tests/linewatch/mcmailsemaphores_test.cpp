// The mailer's command files: created or truncated in one open, the hold toggle,
// and silence when they cannot be made.

#include "linewatch/mcmailsemaphores.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

#include <cstring>
#include <filesystem>
#include <string>

#include "mcmail_site.h"
#include "platform/faultinjection.h"

namespace linewatch {
namespace {

TEST(McMailSemaphores, TouchCreatesOrTruncates) {
    McMailTestSite s;
    // The old bytes make the zero size below prove truncation, while MCMNET.2 starts out absent
    // and covers creation.
    s.dir.write("sem/MCMSCAN.2", "left by someone");
    TouchSemaphore(s.site, "MCMSCAN.2");
    TouchSemaphore(s.site, "MCMNET.2");
    EXPECT_EQ(std::filesystem::file_size(s.sem("MCMSCAN.2")), 0u);
    EXPECT_EQ(std::filesystem::file_size(s.sem("MCMNET.2")), 0u);
}

// The result carries the action, the full path and the system's reason. An empty result means
// success, as the last call shows once the directory exists.
TEST(McMailSemaphores, AMissingDirectoryIsNamedAndNotMade) {
    McMailTestSite s;
    s.site.semaDir = s.dir / "absent/";
    const std::string missing = ": " + std::string(std::strerror(ENOENT));
    EXPECT_EQ(TouchSemaphore(s.site, "MCMSCAN.2"),
              "cannot write " + s.dir / "absent/MCMSCAN.2" + missing);
    EXPECT_EQ(ToggleHold(s.site, 2), "cannot write " + s.dir / "absent/MCMHOLD.2" + missing);
    EXPECT_FALSE(std::filesystem::exists(s.dir / "absent"));
    s.site.semaDir = s.dir / "sem/";
    EXPECT_EQ(TouchSemaphore(s.site, "MCMSCAN.2"), "");
}

// The working directory belongs to the whole process, so it is put back before the check and
// before the site's directory goes away.
TEST(McMailSemaphores, EmptyDirectoryIsTheCurrentOne) {
    McMailTestSite s;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(s.dir / "sem");
    s.site.semaDir.clear();
    TouchSemaphore(s.site, "MCMKILL.1");
    std::filesystem::current_path(before);
    EXPECT_TRUE(s.semExists("MCMKILL.1"));
}

// The suffix is the character's decimal code, so 'i' gives 105 and 'l' gives 108, and the line
// number is written without padding.
TEST(McMailSemaphores, KeyNamesCarryTheLowerCaseCode) {
    EXPECT_EQ(mcMailKeyName(3, 'i'), "MCMKEY3.105");
    EXPECT_EQ(mcMailKeyName(10, 'l'), "MCMKEY10.108");
}

TEST(ToggleHold, SleepingLineWakesAndNothingIsCreated) {
    McMailTestSite s;
    s.dir.write("sem/MCMSLEEP.2", "");
    s.dir.write("sem/MCMSLEEP.3", "");
    ToggleHold(s.site, 2);
    EXPECT_FALSE(s.semExists("MCMSLEEP.2"));
    EXPECT_TRUE(s.semExists("MCMSLEEP.3"));
    EXPECT_FALSE(s.semExists("MCMHOLD.2"));
}

TEST(ToggleHold, MarkInAnotherCaseIsTheOneDeleted) {
    McMailTestSite s;
    s.dir.write("sem/mcmsleep.2", "");
    ToggleHold(s.site, 2);
    EXPECT_FALSE(s.semExists("mcmsleep.2"));
    EXPECT_FALSE(s.semExists("MCMHOLD.2"));
}

TEST(ToggleHold, AwakeLineGoesOnHold) {
    McMailTestSite s;
    s.dir.write("sem/MCMSLEEP.3", "");
    ToggleHold(s.site, 2);
    EXPECT_TRUE(s.semExists("MCMHOLD.2"));
    EXPECT_TRUE(s.semExists("MCMSLEEP.3"));
}

TEST(ToggleHold, AFailedDeleteIsNamedAndPutsNoHold) {
    McMailTestSite s;
    s.dir.write("sem/MCMSLEEP.2", "");
    // Only the removal of this mark fails. One hit below means the delete was tried once and not
    // repeated, and a line still asleep must not get a hold file as well.
    platform::ScopedFault fault(
        platform::FileOp::removeFile,
        [](std::string_view path) { return path.ends_with("MCMSLEEP.2"); }, EACCES);
    EXPECT_EQ(ToggleHold(s.site, 2),
              "cannot delete " + s.sem("MCMSLEEP.2") + ": " + std::strerror(EACCES));
    EXPECT_EQ(fault.hits(), 1);
    EXPECT_TRUE(s.semExists("MCMSLEEP.2"));
    EXPECT_FALSE(s.semExists("MCMHOLD.2"));
}

}  // namespace
}  // namespace linewatch
