// A path holding a NUL byte names nothing: the system would see only its part
// before the NUL, which may be another, unrelated file.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "platform/dirsearch.h"
#include "platform/file.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"
#include "support/temp_dir.h"

namespace {

// The pattern is made by plain joining, so dir has to end in "/". The names are compared in the
// order the search gives them.
std::vector<std::string> namesIn(const std::string& dir) {
    platform::DirSearch all(dir + "*", platform::faAnyFile);
    platform::DirEntry entry;
    std::vector<std::string> names;
    while (all.next(entry))
        names.push_back(entry.name);
    return names;
}

// A File keeps its own error; copying it to errno lets the table below check every operation the
// same way.
bool openFails(const std::string& path, platform::OpenMode mode) {
    platform::File file;
    const bool opened = file.open(path, mode);
    errno = file.error();
    return !opened;
}

TEST(NulInPath, EveryOperationFindsNothingAndLeavesTheVictimAlone) {
    TempDir dir;
    // Built by count, because a "\0" literal would turn into an empty string.
    const std::string nul(1, '\0');
    const std::string victim = dir / "victim";
    const std::string source = dir / "source";
    // Cut at the NUL this is the victim, a file that exists, so an operation that missed the check
    // would succeed on it.
    const std::string path = victim + nul + "junk";
    // The / binds tighter than the +, so the NUL is joined to the finished path. Cut short it
    // would name "made", which does not exist and would show up in the listing if created.
    const std::string newDir = dir / "made" + nul + "junk";
    using platform::OpenMode;
    struct Case {
        const char* name;
        std::function<bool()> fails;  // true when the operation failed
    };
    const Case cases[] = {
        {"open Read", [&] { return openFails(path, OpenMode::Read); }},
        {"open Write", [&] { return openFails(path, OpenMode::Write); }},
        {"open Append", [&] { return openFails(path, OpenMode::Append); }},
        {"open ReadWrite", [&] { return openFails(path, OpenMode::ReadWrite); }},
        {"open CreateExclusive", [&] { return openFails(newDir, OpenMode::CreateExclusive); }},
        {"exists", [&] { return !platform::exists(path); }},
        {"isDirectory", [&] { return !platform::isDirectory(dir / "sub" + nul + "junk"); }},
        {"statFile", [&] { return !platform::statFile(path).has_value(); }},
        {"removeFile", [&] { return !platform::removeFile(path); }},
        {"SiteDir", [&] { return !platform::SiteDir::open(dir / "sub" + nul + "junk"); }},
        {"openSiteFile",
         [&] {
             platform::File file;
             return !platform::openSiteFile(file, path, OpenMode::Read);
         }},
        {"replaceSiteFile", [&] { return !platform::replaceSiteFile(path, "overwritten"); }},
        {"copyFile from", [&] { return !platform::copyFile(path, dir / "copy"); }},
        {"copyFile to", [&] { return !platform::copyFile(source, path); }},
        {"replaceFile", [&] { return !platform::replaceFile(path, "overwritten"); }},
        {"makeDirectories", [&] { return !platform::makeDirectories(newDir); }},
    };
    // The files are written afresh for each case, so damage done by one operation is not blamed on
    // the next.
    for (const auto& c : cases) {
        dir.write("victim", "precious");
        dir.write("source", "source");
        dir.write("sub/inner", "inner");
        // Without this an ENOENT left by an earlier case could pass for the answer of this one.
        errno = 0;
        EXPECT_TRUE(c.fails()) << c.name;
        EXPECT_EQ(errno, ENOENT) << c.name;
        EXPECT_EQ(TempDir::read(victim), "precious") << c.name;
        // A stray "copy" or "made", or a missing source, would show here even where the operation
        // claimed to have failed.
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"source", "sub", "victim"}))
            << c.name;
    }
}

TEST(NulInPath, ResolvingAndSearchingLookNowhere) {
    TempDir dir;
    dir.write("Sub/inner", "inner");
    const std::string nul(1, '\0');
    // Without the check the directory's case would be matched and "Sub/" returned.
    const std::string path = dir / "sub/inner" + nul;
    // The path comes back unchanged, its lower case "sub" and its NUL included.
    EXPECT_EQ(platform::resolveExisting(path), path);
    // Cut at the NUL the pattern would end in "Sub", an existing directory, and the search would
    // have something to find.
    platform::DirSearch search(dir / "Sub" + nul + "junk/*", platform::faAnyFile);
    platform::DirEntry entry;
    EXPECT_FALSE(search.next(entry));
}

}  // namespace
