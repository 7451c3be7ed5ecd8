// copyFile and replaceFile: one way to give a file its whole new content.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <functional>
#include <vector>

#include "platform/descriptor.h"
#include "platform/faultinjection.h"
#include "platform/filemode.h"
#include "platform/filesystem.h"

namespace platform {

namespace {

// Writes the new content to the descriptor, from its start.
using Content = std::function<bool(int fd)>;

constexpr int kMaxLinks = 40;  // the kernel's own limit
constexpr uid_t kKeepOwner = static_cast<uid_t>(-1);

// True for a regular file; else false with errno set as File::open sets it.
bool regularFile(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return true;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return false;
}

// Follows the chain of symbolic links from path to the file a write lands on, so
// that the links stay links. found tells whether that file exists (then st is its
// status).
bool followLinks(std::string& path, struct stat& st, bool& found) {
    for (int links = 0;; ++links) {
        if (::lstat(path.c_str(), &st) != 0) {
            found = false;
            return errno == ENOENT;  // a dangling link: its target is created
        }
        if (!S_ISLNK(st.st_mode)) {
            found = true;
            return true;
        }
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
        path = text.front() == '/' ? text : directoryOf(path) + text;  // relative to the link
    }
}

// 0666 (plus extra) less the umask, shared with the directory's group.
mode_t newFileMode(const std::string& path, mode_t extra) {
    return sharedWithGroup(path, (0666 | extra) & ~currentUmask());
}

int makeTemporary(std::string& name) {
    if (injectedFault(FileOp::createTemporary, name)) return -1;
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// Without a temporary file beside it: the existing file is overwritten from its
// start and cut to the new length (st is its status when it exists).
bool writeInPlace(const std::string& target, const struct stat* st, mode_t mode,
                  const Content& content) {
    // O_NONBLOCK: should a FIFO have taken its place, the open must not hang.
    const int flags =
        O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (st != nullptr ? 0 : O_CREAT | O_EXCL);
    const int fd = ::open(target.c_str(), flags, mode);
    if (fd < 0) return false;
    struct stat now {};
    bool ok = ::fstat(fd, &now) == 0;
    if (st != nullptr) {
        ok = ok && now.st_dev == st->st_dev && now.st_ino == st->st_ino;  // still that file
        if (!ok) errno = ENOENT;
    } else {
        ok = ok && ::fchmod(fd, mode) == 0;
    }
    ok = ok && content(fd);
    const off_t length = ok ? ::lseek(fd, 0, SEEK_CUR) : -1;
    ok = ok && length >= 0 && ::ftruncate(fd, length) == 0 &&
         !injectedFault(FileOp::syncFile, target) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The file at path (spelled as on disk) gets the content written by content. An
// existing file keeps its mode and, where permitted, its group; a write-protected
// one is refused. The content goes to a hidden temporary file beside the file,
// which replaces it only once complete and on disk, so that a failure leaves the
// file as it was; where no such file can be made, the file is written in place.
bool writeWhole(const std::string& path, mode_t newFileExtra, const Content& content) {
    std::string target = path;
    struct stat st {};
    bool found = false;
    if (!followLinks(target, st, found)) return false;
    if (found && !regularFile(st)) return false;
    if (found && (st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;  // read-only, as DOS had it
        return false;
    }
    const mode_t mode = found ? st.st_mode & 07777 : newFileMode(target, newFileExtra);

    std::string temp = directoryOf(target) + "." + fileNameOf(target) + ".XXXXXX";
    const int out = makeTemporary(temp);
    if (out < 0) {
        if (errno != EACCES && errno != EPERM) return false;
        return writeInPlace(target, found ? &st : nullptr, mode, content);
    }
    bool ok = true;
    // Where we may not give it the group, the file keeps ours. The mode comes after
    // the group: a change of group clears the set-group-ID bit.
    if (found && ::fchown(out, kKeepOwner, st.st_gid) != 0) ok = errno == EPERM;
    ok = ok && ::fchmod(out, mode) == 0 && content(out) &&
         !injectedFault(FileOp::syncFile, target) && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ok = ok && !injectedFault(FileOp::replaceTarget, target) &&
         ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
    }
    return ok;
}

}  // namespace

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
    ok = ok && writeWhole(target, execute, [in, &target](int out) {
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
         });
    const int error = errno;
    ::close(in);
    errno = error;
    return ok;
}

bool replaceFile(const std::string& path, std::string_view content) {
    if (holdsNul(path)) return false;
    const std::string resolved = resolveExisting(path);
    return writeWhole(resolved, 0, [content, &resolved](int out) {
        size_t written = 0;
        return writeFileBytes(out, content, resolved, written);
    });
}

}  // namespace platform
