// copyFile and replaceFile, and SiteDir's replace and copy: one way to give a file its
// whole new content.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <vector>

#include "platform/descriptor.h"
#include "platform/faultinjection.h"
#include "platform/filemode.h"
#include "platform/filereplace.h"
#include "platform/filesystem.h"
#include "platform/statconvert.h"
#include "platform/uniquename.h"

namespace platform {

namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit
constexpr int kTemporaryAttempts = 16;
constexpr uid_t kKeepOwner = static_cast<uid_t>(-1);

// True for a regular file; else false with errno set as File::open sets it.
bool regularFile(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return true;
    errno = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return false;
}

// Whether a user other than the one running the program may change the directory's
// names: its owner, when that is someone else, or a group or everyone.
bool othersMayWrite(const struct stat& dir) {
    return dir.st_uid != ::geteuid() || (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A link in a directory others may write is followed only when it is ours or its
// target's owner's, as the kernel has it in sticky directories: someone who could not
// write the target cannot lead us into writing it.
bool mayFollow(const std::string& link, const struct stat& st, const std::string& target) {
    const std::string dir = directoryOf(link);
    struct stat dirSt {};
    if (::stat(dir.empty() ? "." : dir.c_str(), &dirSt) != 0) return false;
    if (!othersMayWrite(dirSt) || st.st_uid == ::geteuid()) return true;
    struct stat targetSt {};
    return ::lstat(target.c_str(), &targetSt) == 0 && targetSt.st_uid == st.st_uid;
}

// Follows the chain of symbolic links from path to the file a write lands on, so
// that the links stay links. A link planted in a directory others may write is
// refused (EACCES).
bool followLinks(std::string& path) {
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;  // made new
        if (!S_ISLNK(st.st_mode)) return true;
        if (links == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        std::vector<char> link(PATH_MAX);
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0) return false;
        if (static_cast<size_t>(n) >= link.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string text(link.data(), static_cast<size_t>(n));
        std::string target = text.front() == '/' ? text : directoryOf(path) + text;
        if (!mayFollow(path, st, target)) {
            errno = EACCES;
            return false;
        }
        path = std::move(target);
    }
}

// A new hidden file beside name in dirFd, made exclusively; -1 with errno set.
int makeTemporary(int dirFd, const std::string& dirPath, const std::string& name,
                  std::string& temp) {
    if (injectedFault(FileOp::createTemporary, dirPath + "." + name)) return -1;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temp = uniqueHiddenName(name);
        const int fd = ::openat(dirFd, temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Without a temporary file beside it: the existing file is overwritten from its
// start and cut to the new length (st is its status when it exists).
bool writeInPlace(int dirFd, const std::string& path, const std::string& name,
                  const struct stat* st, mode_t mode, const Content& content) {
    // O_NONBLOCK: should a FIFO have taken its place, the open must not hang.
    const int flags =
        O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (st != nullptr ? 0 : O_CREAT | O_EXCL);
    const int fd = ::openat(dirFd, name.c_str(), flags, mode);
    if (fd < 0) return false;
    struct stat now {};
    bool ok = ::fstat(fd, &now) == 0;
    if (st != nullptr) {
        // Still that file, and no second name of it elsewhere.
        ok = ok && sameFile(now, *st) && now.st_nlink == 1;
        if (!ok) errno = ENOENT;
    } else {
        ok = ok && ::fchmod(fd, mode) == 0;
    }
    ok = ok && content(fd);
    const off_t length = ok ? ::lseek(fd, 0, SEEK_CUR) : -1;
    ok = ok && length >= 0 && ::ftruncate(fd, length) == 0 &&
         !injectedFault(FileOp::syncFile, path) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The replaced file's owner and group go to its successor; where we may not give
// it the owner, at least the group, else the file keeps ours.
bool keepOwner(int fd, const struct stat& st) {
    if (::fchown(fd, st.st_uid, st.st_gid) == 0) return true;
    if (errno != EPERM) return false;
    return ::fchown(fd, kKeepOwner, st.st_gid) == 0 || errno == EPERM;
}

}  // namespace

bool writeWholeAt(int dirFd, const std::string& dirPath, const std::string& name,
                  mode_t newFileExtra, const Content& content, const struct stat* like) {
    const std::string path = dirPath + name;
    struct stat st {};
    bool found = ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found && errno != ENOENT) return false;
    if (found && !regularFile(st)) return false;
    if (found && (st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;  // read-only, as DOS had it
        return false;
    }
    // Whose owner and group the file gets: its own, else those of the file it stands
    // for (without execute bits), else ours.
    const struct stat* owner = found ? &st : like;
    const mode_t mode = found  ? st.st_mode & 07777
                        : like ? like->st_mode & 0666
                               : sharedWithGroupOf(dirFd, (0666 | newFileExtra) & ~currentUmask());

    std::string temp;
    const int out = makeTemporary(dirFd, dirPath, name, temp);
    if (out < 0) {
        if (errno != EACCES && errno != EPERM) return false;
        return writeInPlace(dirFd, path, name, found ? &st : nullptr, mode, content);
    }
    struct stat made {};
    (void)::fstat(out, &made);
    // Whether the temporary name still holds our file: another may have swapped it.
    const auto stillOurs = [&] {
        struct stat named {};
        return ::fstatat(dirFd, temp.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               sameFile(made, named);
    };
    // The mode comes after the owner: a change of owner clears the set-ID bits.
    bool ok = (owner == nullptr || keepOwner(out, *owner)) && ::fchmod(out, mode) == 0 &&
              content(out) && !injectedFault(FileOp::syncFile, path) && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok && !injectedFault(FileOp::replaceTarget, path);
    const bool ours = stillOurs();
    if (ok && !ours) errno = ENOENT;
    ok = ok && ours && ::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) == 0;
    if (!ok && ours) {
        const int error = errno;
        ::unlinkat(dirFd, temp.c_str(), 0);
        errno = error;
    }
    return ok;
}

namespace {

// The file at path (spelled as on disk, links followed as followLinks allows) gets
// the content written by content, as writeWholeAt gives it.
bool writeWhole(const std::string& path, mode_t newFileExtra, const Content& content) {
    std::string target = path;
    if (!followLinks(target)) return false;
    const std::string dir = directoryOf(target);
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    const bool ok = writeWholeAt(dirFd, dir, fileNameOf(target), newFileExtra, content);
    const int error = errno;
    ::close(dirFd);
    errno = error;
    return ok;
}

}  // namespace

Content copyFrom(int in, const std::string& target) {
    return [in, target](int out) {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n == 0;
            size_t written = 0;
            if (!writeFileBytes(out, std::string_view(buffer.data(), static_cast<size_t>(n)),
                                target, written))
                return false;
        }
    };
}

Content bytesOf(std::string_view content, const std::string& target) {
    return [content, target](int out) {
        size_t written = 0;
        return writeFileBytes(out, content, target, written);
    };
}

bool copyFile(const std::string& from, const std::string& to) {
    if (holdsNul(from) || holdsNul(to)) return false;
    // O_NONBLOCK: a FIFO must not hang the open; it is refused below.
    const int in = ::open(resolveExisting(from).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0 && regularFile(st);
    // A new copy of a program stays a program.
    const mode_t execute = st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH);
    const std::string target = resolveExisting(to);
    ok = ok && writeWhole(target, execute, copyFrom(in, target));
    const int error = errno;
    ::close(in);
    errno = error;
    return ok;
}

bool replaceFile(const std::string& path, std::string_view content) {
    if (holdsNul(path)) return false;
    const std::string resolved = resolveExisting(path);
    return writeWhole(resolved, 0, bytesOf(content, resolved));
}

}  // namespace platform
