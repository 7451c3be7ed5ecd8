/*
 * Runs the file functions against real files in temporary directories, mostly asking for a name in
 * another case than the one on disk. Names are resolved first, then DOS paths are mapped to local
 * ones, and after that files are examined, copied, replaced and removed. The FileReplacing tests
 * send the same steps through both entries of kWriters and look at the outcome with statOf, which
 * sees links themselves. Failures that are hard to bring about for real are injected, and last
 * only as long as the object that holds them.
 */
#include "platform/filesystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <functional>

#include "platform/clock.h"
#include "platform/dirsearch.h"
#include "platform/drivemap.h"
#include "platform/faultinjection.h"
#include "platform/file.h"
#include "support/temp_dir.h"
#include "umask_guard.h"

namespace {

// A component found on disk takes the spelling it has there. From the first one that isn't found,
// the rest stays as asked, so the result can also name a file about to be made: "sub/NEW.TXT"
// becomes "Sub/NEW.TXT", while "nosuch/mcmail.nod" doesn't change at all.
TEST(ResolveExisting, MatchesEachComponentWithoutRegardToCase) {
    TempDir dir;
    dir.write("Sub/MCMAIL.NOD", "nodes");
    const std::string root = dir.path();
    struct Case {
        std::string asked, resolved;
    };
    const Case cases[] = {
        {root + "Sub/MCMAIL.NOD", root + "Sub/MCMAIL.NOD"},
        {root + "sub/mcmail.nod", root + "Sub/MCMAIL.NOD"},
        {root + "SUB/Mcmail.Nod", root + "Sub/MCMAIL.NOD"},
        {root + "sub/", root + "Sub/"},
        {root + "sub/./mcmail.nod", root + "Sub/./MCMAIL.NOD"},
        {root + "sub/NEW.TXT", root + "Sub/NEW.TXT"},  // rest as written
        {root + "nosuch/mcmail.nod", root + "nosuch/mcmail.nod"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::resolveExisting(c.asked), c.resolved) << c.asked;

    // These calls get the unresolved names, so they have to do the lookup themselves.
    platform::File file;
    ASSERT_TRUE(file.open(root + "sub/mcmail.nod", platform::OpenMode::Read));
    EXPECT_EQ(file.size(), 5);
    EXPECT_TRUE(platform::exists(root + "SUB/MCMAIL.NOD"));
    EXPECT_TRUE(platform::isDirectory(root + "sub"));
    EXPECT_FALSE(platform::isDirectory(root + "sub/mcmail.nod"));
}

// Needs a file system that keeps "a.txt" and "A.TXT" apart. "A.txt" matches both and neither
// exactly; "A.TXT" wins because capitals sort before small letters in byte order.
TEST(ResolveExisting, PrefersTheExactName) {
    TempDir dir;
    dir.write("a.txt", "lower");
    dir.write("A.TXT", "upper");
    dir.write("B.txt", "b");
    EXPECT_EQ(platform::resolveExisting(dir / "a.txt"), dir / "a.txt");
    EXPECT_EQ(platform::resolveExisting(dir / "A.TXT"), dir / "A.TXT");
    EXPECT_EQ(platform::resolveExisting(dir / "A.txt"), dir / "A.TXT");  // smallest match
    EXPECT_EQ(platform::resolveExisting(dir / "b.TXT"), dir / "B.txt");
}

TEST(DriveMap, MapsDrivesAndBackslashes) {
    TempDir dir;
    dir.write("LOG/MCM05.LOG", "log");
    std::string root = dir.path();
    root.pop_back();  // as a configuration writes it: no final "/"
    platform::DriveMap map;
    EXPECT_TRUE(map.empty());
    map.add('C', root);
    // This root ends in "/" and the one for C does not, yet both must give exactly one "/" at the
    // joint. The drive letter matches in either case, and "C:LOG\X" without a backslash after the
    // colon counts from the root too. Backslashes are only turned round when a mapped drive was
    // found.
    map.add('d', "/srv/fido/d/");
    EXPECT_FALSE(map.empty());
    struct Case {
        std::string dos, here;
    };
    const Case cases[] = {
        {"c:\\LOG\\MCM05.LOG", root + "/LOG/MCM05.LOG"},
        {"C:\\LOG\\", root + "/LOG/"},
        {"C:", root},
        {"C:LOG\\X", root + "/LOG/X"},
        {"D:\\FIDO\\OUT", "/srv/fido/d/FIDO/OUT"},
        {"E:\\FIDO\\OUT", "E:\\FIDO\\OUT"},  // unmapped: as written
        {"log\\mcm05.log", "log\\mcm05.log"},
        {"/var/log/x", "/var/log/x"},
        {"1:\\X", "1:\\X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.apply(c.dos), c.here) << c.dos;

    // The directory on disk is LOG, so a mapped path in small letters still depends on the lookup
    // without regard to case.
    const std::string mapped = map.apply("c:\\log\\mcm05.log");
    EXPECT_TRUE(platform::exists(mapped));
    EXPECT_EQ(platform::resolveExisting(mapped), root + "/LOG/MCM05.LOG");
}

TEST(FileSystem, StatReportsSizeTimeAndAttributes) {
    TempDir dir;
    const std::string path = dir.write("x.dat", "12345");
    const auto st = platform::statFile(dir / "X.DAT");
    ASSERT_TRUE(st);
    EXPECT_EQ(st->size, 5);
    EXPECT_EQ(st->attributes, platform::faArchive);
    struct stat raw {};
    ASSERT_EQ(::stat(path.c_str(), &raw), 0);
    // Widened before multiplying, so the product is worked out in 64 bits whatever the width of
    // time_t.
    EXPECT_EQ(st->mtimeNs, int64_t{raw.st_mtim.tv_sec} * 1000000000 + raw.st_mtim.tv_nsec);
    EXPECT_EQ(st->dosTime, platform::dosTimeFromUnix(raw.st_mtim.tv_sec));
    EXPECT_FALSE(platform::statFile(dir / "missing"));
    const auto d = platform::statFile(dir.path());
    ASSERT_TRUE(d);
    // Only the directory bit is tested, since others may be set with it. The plain file above must
    // have faArchive and nothing else.
    EXPECT_TRUE(d->attributes & platform::faDirectory);
}

TEST(FileSystem, CopyReplacesTheTargetAndLeavesNothingBehind) {
    TempDir dir;
    std::string big(200000, 'x');
    // 7 and 256 share no factor, so every byte value occurs, among them zero, CR and LF. A copy
    // that stopped at a zero or converted line ends would show.
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>(i);
    dir.write("SRC.BIN", big);
    dir.write("DST.BIN", "old");
    EXPECT_TRUE(platform::copyFile(dir / "src.bin", dir / "dst.bin"));
    EXPECT_EQ(TempDir::read(dir / "DST.BIN"), big);  // the existing name, in its case
    EXPECT_TRUE(platform::copyFile(dir / "SRC.BIN", dir / "NEW.BIN"));
    EXPECT_EQ(TempDir::read(dir / "NEW.BIN"), big);
    // A missing source must fail before the target is touched: NEW.BIN keeps its content.
    EXPECT_FALSE(platform::copyFile(dir / "missing", dir / "NEW.BIN"));
    EXPECT_EQ(TempDir::read(dir / "NEW.BIN"), big);

    // The full listing would show a leftover temporary file, or a second "dst.bin" beside
    // "DST.BIN". The names are compared unsorted, so the search has to deliver them in order.
    platform::DirSearch all(dir / "*", platform::faAnyFile);
    platform::DirEntry entry;
    std::vector<std::string> names;
    while (all.next(entry))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"DST.BIN", "NEW.BIN", "SRC.BIN"}));
}

TEST(FileSystem, ReplaceFileKeepsTheModeAndFailsWithoutHarm) {
    TempDir dir;
    const std::string old = dir.write("SAVE.TXT", "old");
    ::chmod(old.c_str(), 0640);
    EXPECT_TRUE(platform::replaceFile(dir / "save.txt", "new\r\n"));
    EXPECT_EQ(TempDir::read(dir / "SAVE.TXT"), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(old.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Empty content still makes a file.
    EXPECT_TRUE(platform::replaceFile(dir / "Fresh.txt", ""));
    EXPECT_TRUE(platform::exists(dir / "Fresh.txt"));
    // A directory that does not exist: nothing is written, nothing left behind.
    EXPECT_FALSE(platform::replaceFile(dir / "no/such/file", "x"));
    platform::DirSearch all(dir / "*", platform::faAnyFile);
    platform::DirEntry entry;
    std::vector<std::string> names;
    while (all.next(entry))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Fresh.txt", "SAVE.TXT"}));
}

// copyFile and replaceFile share how a file gets its new content: each test below
// runs through both.
struct Writer {
    const char* name;
    // Gives path the content. The directory is there for the copying writer, which has to make a
    // source file first.
    std::function<bool(const TempDir&, const std::string& path, const std::string& content)> write;
};
const Writer kWriters[] = {
    {"replaceFile",
     [](const TempDir&, const std::string& path, const std::string& content) {
         return platform::replaceFile(path, content);
     }},
    {"copyFile",
     [](const TempDir& dir, const std::string& path, const std::string& content) {
         // The source lies in a subdirectory of its own, apart from the targets the tests look at.
         return platform::copyFile(dir.write("source/copied", content), path);
     }},
};

// Uses lstat, so a link is reported as a link and not as what it points to. On failure the test is
// marked as failed and goes on with a zeroed result.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Makes the temporary file beside a target fail for one test.
platform::ScopedFault temporaryFilesFail(int error) {
    // The filter says yes to every path, so each attempt fails with this error while the returned
    // object lives. The caller must keep it in a variable, or the fault ends at once.
    return platform::ScopedFault(
        platform::FileOp::createTemporary, [](std::string_view) { return true; }, error);
}

TEST(FileReplacing, WritesThroughSymbolicLinksWhichStayLinks) {
    for (const auto& w : kWriters) {
        TempDir dir;
        const std::string target = dir.write("data/target.txt", "old");
        // The text of a relative link counts from the directory of the link, not from the working
        // directory. "absolute" leads to "relative" and that to the file, so the writer has two
        // links to follow.
        ASSERT_EQ(::symlink("data/target.txt", (dir / "relative").c_str()), 0);
        ASSERT_EQ(::symlink((dir / "relative").c_str(), (dir / "absolute").c_str()), 0);
        EXPECT_TRUE(w.write(dir, dir / "absolute", "new")) << w.name;
        EXPECT_EQ(TempDir::read(target), "new") << w.name;
        EXPECT_TRUE(S_ISLNK(statOf(dir / "absolute").st_mode)) << w.name;
        EXPECT_TRUE(S_ISLNK(statOf(dir / "relative").st_mode)) << w.name;

        // A dangling link gets its target; a loop of links is refused.
        ASSERT_EQ(::symlink("data/made.txt", (dir / "dangling").c_str()), 0);
        // Renaming a new file onto the link itself would turn it into a plain file; the content
        // has to arrive in data/made.txt instead.
        EXPECT_TRUE(w.write(dir, dir / "dangling", "made")) << w.name;
        EXPECT_EQ(TempDir::read(dir / "data/made.txt"), "made") << w.name;
        ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
        // Cleared first, so that the ELOOP below can only come from this call.
        errno = 0;
        EXPECT_FALSE(w.write(dir, dir / "loop", "x")) << w.name;
        EXPECT_EQ(errno, ELOOP) << w.name;
        EXPECT_TRUE(S_ISLNK(statOf(dir / "loop").st_mode)) << w.name;
        EXPECT_TRUE(S_ISLNK(statOf(dir / "dangling").st_mode)) << w.name;
    }
}

TEST(FileReplacing, KeepsModeAndGroupAndRefusesWriteProtectedFiles) {
    for (const auto& w : kWriters) {
        TempDir dir;
        const std::string file = dir.write("KEPT.TXT", "old");
        // With a usual umask a new file would not get 0604, so finding it afterwards means the
        // mode was carried over.
        ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
        // Another group is only ours to give as root or as one of its members.
        const gid_t group = statOf(file).st_gid + 1;
        // An owner of -1 leaves the owner as it is. Where the group can't be given away, its check
        // below is left out and the rest still runs.
        const bool groupGiven = ::chown(file.c_str(), static_cast<uid_t>(-1), group) == 0;
        EXPECT_TRUE(w.write(dir, dir / "kept.txt", "new")) << w.name;
        EXPECT_EQ(TempDir::read(file), "new") << w.name;
        EXPECT_EQ(statOf(file).st_mode & 07777, 0604u) << w.name;
        if (groupGiven) {
            EXPECT_EQ(statOf(file).st_gid, group) << w.name;
        }

        // No write permission for the owner: read-only, even for root.
        const std::string locked = dir.write("LOCKED.TXT", "locked");
        ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
        errno = 0;
        // The kernel lets root write whatever the mode says, and a rename needs write permission
        // only for the directory. The refusal therefore has to come from looking at the file's own
        // mode.
        EXPECT_FALSE(w.write(dir, locked, "new")) << w.name;
        EXPECT_EQ(errno, EACCES) << w.name;
        EXPECT_EQ(TempDir::read(locked), "locked") << w.name;
    }
}

TEST(FileReplacing, NewFilesGetTheUmaskPlusGroupWriteInAGroupDirectory) {
    // With 077 a new file gets 0666 & ~077 = 0600. In "shared", which its group may write to, read
    // and write for the group are added: 0660.
    const UmaskGuard mask(077);
    for (const auto& w : kWriters) {
        TempDir dir;
        ASSERT_TRUE(platform::makeDirectories(dir / "private"));
        ASSERT_TRUE(platform::makeDirectories(dir / "shared"));
        // The modes are set by chmod, which the umask doesn't affect; directories made under 077
        // would not be open to the group.
        ASSERT_EQ(::chmod((dir / "private").c_str(), 0755), 0);
        ASSERT_EQ(::chmod((dir / "shared").c_str(), 0775), 0);
        EXPECT_TRUE(w.write(dir, dir / "private/NEW.TXT", "new")) << w.name;
        EXPECT_TRUE(w.write(dir, dir / "shared/NEW.TXT", "new")) << w.name;
        EXPECT_EQ(statOf(dir / "private/NEW.TXT").st_mode & 07777, 0600u) << w.name;
        EXPECT_EQ(statOf(dir / "shared/NEW.TXT").st_mode & 07777, 0660u) << w.name;
    }
    // A new copy of a program can still be run.
    TempDir dir;
    const std::string program = dir.write("program", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    EXPECT_TRUE(platform::copyFile(program, dir / "copy"));
    // The execute bits come from the source and the umask still applies: 0755 & ~077 = 0700.
    EXPECT_EQ(statOf(dir / "copy").st_mode & 07777, 0700u);
}

TEST(FileReplacing, WithoutATemporaryFileTheFileIsWrittenInPlace) {
    for (const auto& w : kWriters) {
        TempDir dir;
        // Longer than the "new" written over it, so writing in place without cutting the file
        // would leave old text at the end.
        const std::string file = dir.write("SAVE.TXT", "a longer old content");
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        const ino_t inode = statOf(file).st_ino;
        {
            const auto fail = temporaryFilesFail(EACCES);  // a directory we may not write
            EXPECT_TRUE(w.write(dir, dir / "save.txt", "new")) << w.name;
            EXPECT_TRUE(w.write(dir, dir / "Fresh.txt", "fresh")) << w.name;
        }
        EXPECT_EQ(TempDir::read(file), "new") << w.name;
        // The same inode shows that the file itself was written; a temporary file renamed over it
        // would have brought another.
        EXPECT_EQ(statOf(file).st_ino, inode) << w.name;
        EXPECT_EQ(statOf(file).st_mode & 07777, 0640u) << w.name;
        EXPECT_EQ(TempDir::read(dir / "Fresh.txt"), "fresh") << w.name;

        // Any other failure (a full disk) leaves the file as it was.
        const auto full = temporaryFilesFail(ENOSPC);
        EXPECT_FALSE(w.write(dir, dir / "save.txt", "other")) << w.name;
        EXPECT_EQ(TempDir::read(file), "new") << w.name;
    }
}

TEST(FileSystem, RemoveAndMakeDirectories) {
    TempDir dir;
    EXPECT_TRUE(platform::makeDirectories(dir / "Out/One/Two"));
    EXPECT_TRUE(platform::isDirectory(dir / "Out/One/Two"));
    EXPECT_TRUE(platform::makeDirectories(dir / "OUT/one/Three"));  // reuses Out/One
    EXPECT_TRUE(platform::isDirectory(dir / "Out/One/Three"));
    // A directory that already exists counts as success, but a plain file in its place, as below,
    // is a failure.
    EXPECT_TRUE(platform::makeDirectories(dir / "Out"));
    dir.write("Out/file", "f");
    EXPECT_FALSE(platform::makeDirectories(dir / "Out/file"));
    EXPECT_TRUE(platform::removeFile(dir / "OUT/FILE"));
    EXPECT_FALSE(platform::exists(dir / "Out/file"));
    // The file is already gone, and removing a missing file reports failure.
    EXPECT_FALSE(platform::removeFile(dir / "Out/file"));
}

// The directory part keeps its final "/", so both parts joined give the path back. Either may be
// empty: "c.txt" has no directory and "a/b/" no name.
TEST(FileSystem, SplitsPaths) {
    struct Case {
        const char *path, *dir, *name;
    };
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b/", "c.txt"},
        {"c.txt", "", "c.txt"},
        {"/c.txt", "/", "c.txt"},
        {"a/b/", "a/b/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::directoryOf(c.path), c.dir) << c.path;
        EXPECT_EQ(platform::fileNameOf(c.path), c.name) << c.path;
    }
}

}  // namespace
