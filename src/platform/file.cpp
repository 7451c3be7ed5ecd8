#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/descriptor.h"
#include "platform/faultinjection.h"
#include "platform/filemode.h"
#include "platform/filesystem.h"
#include "platform/statmemo.h"

namespace platform {

namespace {

constexpr int kCreateAttempts = 3;

// Opens with open(flags), again after a signal; -1 with errno set.
template <typename Open>
int openRetrying(const Open& open, int flags) {
    int fd;
    do {
        fd = open(flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens with flags; created tells whether this open made the file. Where flags may
// create it, an exclusive create comes first, so that the answer holds even while
// another program creates or deletes the same name.
template <typename Open>
int openNoting(const Open& open, int flags, bool& created) {
    created = false;
    if ((flags & O_CREAT) == 0) return openRetrying(open, flags);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        int fd = openRetrying(open, flags | O_EXCL);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST || (flags & O_EXCL) != 0) return -1;
        fd = openRetrying(open, flags & ~O_CREAT);
        if (fd >= 0 || errno != ENOENT) return fd;
        // Deleted between the two opens: create it again.
    }
    // Still neither there nor creatable alone (a dangling symbolic link): open as
    // asked, without knowing who made the file.
    return openRetrying(open, flags);
}

// The site's programs share a group: it may read and write what we make (groupBits,
// where the directory is group-writable). Best effort: the file is ours and usable
// either way.
void shareWithGroup(int fd, mode_t groupBits) {
    struct stat st {};
    if (groupBits != 0 && ::fstat(fd, &st) == 0 && (st.st_mode & groupBits) != groupBits)
        ::fchmod(fd, (st.st_mode & 07777) | groupBits);
}

int flagsOf(OpenMode mode) {
    const int flags = O_CLOEXEC | O_NONBLOCK;  // O_NONBLOCK: a FIFO must not hang the open
    switch (mode) {
        case OpenMode::Read:
            return flags | O_RDONLY;
        case OpenMode::Write:
            return flags | O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::Append:
            // O_APPEND: the BBS may append to the same file; no write lands on another's.
            return flags | O_WRONLY | O_CREAT | O_APPEND;
        case OpenMode::ReadWrite:
            return flags | O_RDWR;
        case OpenMode::CreateExclusive:
            return flags | O_RDWR | O_CREAT | O_EXCL;
    }
    return flags;
}

}  // namespace

File::~File() {
    close();
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        path_ = std::move(other.path_);
    }
    return *this;
}

bool File::begin(std::string path, std::string_view name) {
    close();
    path_ = std::move(path);
    if (holdsNul(path_) || holdsNul(name)) {
        error_ = ENOENT;
        return false;
    }
    if (injectedFault(FileOp::openFile, path_)) {
        error_ = errno;
        return false;
    }
    return true;
}

bool File::open(const std::string& path, OpenMode mode) {
    if (!begin(path, {})) return false;
    // A case variant of the name counts as the file (also for CreateExclusive).
    const std::string actual = resolveExisting(path);
    forgetStat(actual);  // what was seen of it may change now
    bool created = false;
    const int fd = openNoting([&actual](int flags) { return ::open(actual.c_str(), flags, 0666); },
                              flagsOf(mode), created);
    if (!adopt(fd, mode)) return false;
    if (created) shareWithGroup(fd_, sharedWithGroup(actual, 0));
    return true;
}

bool File::openAt(int dirFd, std::string path, std::string_view name, OpenMode mode) {
    if (!begin(std::move(path), name)) return false;
    forgetStat(path_);
    const std::string entry(name);
    // Never through a link; a truncation waits until the file is known to be fit.
    const int flags = (flagsOf(mode) & ~O_TRUNC) | O_NOFOLLOW;
    bool created = false;
    const int fd = openNoting(
        [dirFd, &entry](int f) { return ::openat(dirFd, entry.c_str(), f, 0666); }, flags, created);
    if (!adopt(fd, mode)) return false;
    if (created) shareWithGroup(fd_, sharedWithGroupOf(dirFd, 0));
    // Written in place, a file with a second name is another's file under ours.
    struct stat st {};
    if (mode != OpenMode::Read && (::fstat(fd_, &st) != 0 || st.st_nlink != 1)) {
        error_ = EMLINK;
        close();
        return false;
    }
    if (mode == OpenMode::Write && !created && ::ftruncate(fd_, 0) != 0) {
        error_ = errno;
        close();
        return false;
    }
    return true;
}

bool File::adopt(int fd, OpenMode mode) {
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    // Only regular files are opened: directories, devices and FIFOs are refused.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (mode == OpenMode::Append && ::lseek(fd, 0, SEEK_END) < 0) {
        error_ = errno;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    error_ = 0;
    return true;
}

void File::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

int64_t File::read(void* buffer, int64_t count) {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    if (count > 1 && injectedFault(FileOp::readFile, path_)) count /= 2;
    auto* out = static_cast<char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, out + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return -1;
        }
        if (n == 0) break;
        done += n;
    }
    error_ = 0;
    return done;
}

bool File::write(const void* buffer, int64_t count) {
    if (fd_ < 0) {
        error_ = EBADF;
        return false;
    }
    const std::string_view bytes(static_cast<const char*>(buffer),
                                 static_cast<size_t>(std::max<int64_t>(count, 0)));
    const Overwritten before = overwritten(bytes.size());
    size_t written = 0;
    if (!writeFileBytes(fd_, bytes, path_, written)) {
        error_ = errno;
        takeBack(before, written);
        return false;
    }
    error_ = 0;
    return true;
}

File::Overwritten File::overwritten(size_t count) const {
    Overwritten o;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return o;
    o.size = st.st_size;
    const bool append = (::fcntl(fd_, F_GETFL) & O_APPEND) != 0;
    o.at = append ? st.st_size : ::lseek(fd_, 0, SEEK_CUR);
    if (o.at < 0) return o;
    const int64_t kept = std::clamp<int64_t>(o.size - o.at, 0, static_cast<int64_t>(count));
    o.bytes.resize(static_cast<size_t>(kept));
    // Nothing to keep where the write only adds (a write-only file cannot be read).
    o.known =
        kept == 0 || ::pread(fd_, o.bytes.data(), o.bytes.size(), static_cast<off_t>(o.at)) == kept;
    return o;
}

void File::takeBack(const Overwritten& before, size_t written) const {
    if (!before.known || written == 0) return;
    const int error = errno;
    // Only while nobody wrote beyond our bytes: their data is not ours to cut.
    const int64_t end = before.at + static_cast<int64_t>(written);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size > std::max(end, before.size)) {
        errno = error;
        return;
    }
    if (::pwrite(fd_, before.bytes.data(), before.bytes.size(), static_cast<off_t>(before.at)) ==
        static_cast<ssize_t>(before.bytes.size()))
        if (end > before.size) (void)::ftruncate(fd_, static_cast<off_t>(before.size));
    (void)::lseek(fd_, static_cast<off_t>(before.at), SEEK_SET);
    errno = error;
}

bool File::seek(int64_t position) {
    if (fd_ < 0 || position < 0) {
        error_ = fd_ < 0 ? EBADF : EINVAL;
        return false;
    }
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
        error_ = errno;
        return false;
    }
    error_ = 0;
    return true;
}

int64_t File::position() const {
    if (fd_ < 0) {
        error_ = EBADF;
        return -1;
    }
    const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    error_ = pos < 0 ? errno : 0;
    return pos;
}

int64_t File::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        error_ = fd_ < 0 ? EBADF : errno;
        return -1;
    }
    error_ = 0;
    return st.st_size;
}

bool File::truncate(int64_t size) {
    if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        error_ = fd_ < 0 ? EBADF : errno;
        return false;
    }
    error_ = 0;
    return true;
}

}  // namespace platform
