/*
 * Opens a directory once and then works on its entries relative to that descriptor, which the
 * SiteDir owns and closes. open walks down through subdirectory, one checked name at a time.
 * Opening, replacing and copying pass a name through spelled, which accepts an entry in any case,
 * while deleting and taking aside use the name exactly as given. takeAside and renameNew work
 * together: the second puts back a file that the first moved by mistake.
 */
#include "platform/sitedir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <utility>

#include "platform/descriptor.h"
#include "platform/dircache.h"
#include "platform/faultinjection.h"
#include "platform/filereplace.h"
#include "platform/statconvert.h"
#include "platform/uniquename.h"

namespace platform {

namespace {

// Bounds the search for a free hidden name, so that takeAside ends even if each name it tries is
// taken.
constexpr int kAsideAttempts = 16;
constexpr std::string_view kAsideKind = "aside-";
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A name of one entry in a directory: no separator, and neither "." nor "..".
bool isEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && !holdsNul(name);
}

}  // namespace

// Each step replaces dir by its child. For below "a//b/" the names are "a", "" (skipped) and "b",
// and then nothing is left, so doubled and final slashes do no harm.
std::optional<SiteDir> SiteDir::open(const std::string& path, std::string_view below,
                                     std::vector<std::string>* made) {
    if (holdsNul(path) || holdsNul(below)) return std::nullopt;
    std::string resolved = path.empty() ? path : resolveExisting(path);
    // path_ must be empty or end in "/", since pathOf simply appends the name to it.
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    const int fd = ::open(resolved.empty() ? "." : resolved.c_str(), kDirectoryFlags);
    if (fd < 0) return std::nullopt;
    std::optional<SiteDir> dir = SiteDir(fd, std::move(resolved));
    while (!below.empty()) {
        const size_t slash = below.find('/');
        const std::string_view name = below.substr(0, slash);
        below.remove_prefix(slash == std::string_view::npos ? below.size() : slash + 1);
        if (name.empty()) continue;
        // The child is opened through the parent's descriptor first; only then does the assignment
        // close the parent.
        dir = dir->subdirectory(name, made);
        if (!dir) return std::nullopt;
    }
    return dir;
}

// name is set even when the directory cannot be opened.
std::optional<SiteDir> SiteDir::ofFile(const std::string& path, std::string& name) {
    name = fileNameOf(path);
    return open(directoryOf(path));
}

SiteDir::~SiteDir() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
SiteDir::SiteDir(SiteDir&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

SiteDir& SiteDir::operator=(SiteDir&& other) noexcept {
    // Without this test, assigning an object to itself would close the descriptor it goes on
    // using.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

// Tries to open first and makes the directory only on ENOENT and only when made is given, so a
// plain lookup creates nothing.
std::optional<SiteDir> SiteDir::subdirectory(std::string_view name,
                                             std::vector<std::string>* made) const {
    if (!isEntryName(name)) {
        errno = ENOENT;
        return std::nullopt;
    }
    const std::string entry = spelled(name);
    // O_NOFOLLOW: a link planted in place of the directory is refused (ELOOP).
    int fd = ::openat(fd_, entry.c_str(), kDirectoryFlags | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT && made != nullptr) {
        if (injectedFault(FileOp::makeDirectory, pathOf(entry))) return std::nullopt;
        // EEXIST means another program made the entry since the first try. It is then opened under
        // the same checks, but not reported in made, as it was not made here.
        if (::mkdirat(fd_, entry.c_str(), 0777) == 0)
            made->push_back(pathOf(entry));
        else if (errno != EEXIST)
            return std::nullopt;
        fd = ::openat(fd_, entry.c_str(), kDirectoryFlags | O_NOFOLLOW);
    }
    if (fd < 0) return std::nullopt;
    return SiteDir(fd, path_ + entry + "/");
}

// Takes no case variant, and the system refuses a directory that still has entries.
bool SiteDir::removeDirectory(std::string_view name) const {
    if (!isEntryName(name)) return false;
    return ::unlinkat(fd_, std::string(name).c_str(), AT_REMOVEDIR) == 0;
}

// An exact match wins without reading the listing: with both "Mail" and "MAIL" present, "MAIL"
// stays "MAIL". A name with no match comes back unchanged, so callers can use the result to create
// a new file.
std::string SiteDir::spelled(std::string_view name) const {
    const std::string exact(name);
    struct stat st {};
    if (holdsNul(name) || ::fstatat(fd_, exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return exact;
    // The listing only proposes a name: it is opened here, without following a link.
    const std::optional<std::string> found = findIgnoringCase(path_, name);
    return found && !found->empty() ? *found : exact;
}

std::optional<FileStat> SiteDir::stat(std::string_view name) const {
    if (!isEntryName(name)) return std::nullopt;
    const std::string entry = spelled(name);
    struct stat st {};
    if (::fstatat(fd_, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return fileStatOf(st, entry);
}

bool SiteDir::openFile(File& file, std::string_view name, OpenMode mode) const {
    const std::string entry = spelled(name);
    if (!isEntryName(entry)) {
        // The File is closed and given its path and error here, because openAt, which is not
        // reached, would otherwise have to leave them.
        file.close();
        file.path_ = pathOf(entry);
        file.error_ = ENOENT;
        return false;
    }
    return file.openAt(fd_, pathOf(entry), entry, mode);
}

bool SiteDir::replace(std::string_view name, std::string_view content) const {
    // The whole content goes to the sink as a single block, so both forms of replace share one way
    // of writing.
    return replaceWith(name, [content](const BlockSink& sink) { return sink(content); });
}

bool SiteDir::replaceWith(std::string_view name, const ContentWriter& write,
                          const File* like) const {
    const std::string entry = spelled(name);
    if (!isEntryName(entry)) return false;
    // Taken from the open descriptor and not from a name, so that a rename meanwhile cannot change
    // whose owner and mode are copied. It must outlive writeWholeAt, which gets a pointer to it.
    struct stat model {};
    if (like != nullptr && ::fstat(like->fd_, &model) != 0) return false;
    const std::string path = pathOf(entry);
    return writeWholeAt(
        fd_, path_, entry, 0,
        [&write, &path](int fd) {
            return write([fd, &path](std::string_view block) {
                size_t written = 0;
                return writeFileBytes(fd, block, path, written);
            });
        },
        like != nullptr ? &model : nullptr);
}

bool SiteDir::copy(std::string_view from, std::string_view name) const {
    File source;
    if (!openFile(source, from, OpenMode::Read)) {
        // The reason is kept in the File, while callers of copy look for it in errno.
        errno = source.error();
        return false;
    }
    const std::string entry = spelled(name);
    if (!isEntryName(entry)) return false;
    return writeWholeAt(fd_, path_, entry, 0, copyFrom(source.fd_, pathOf(entry)));
}

bool SiteDir::remove(std::string_view name) const {
    if (!isEntryName(name)) return false;
    const std::string entry(name);
    if (injectedFault(FileOp::removeFile, pathOf(entry))) return false;
    return ::unlinkat(fd_, entry.c_str(), 0) == 0;
}

// still judges the status of the entry itself, a link included, not of a link's target. A missing
// entry fails with the system's errno; only a refusal by still gives ESTALE.
bool SiteDir::removeIf(std::string_view name,
                       const std::function<bool(const FileStat&)>& still) const {
    if (!isEntryName(name)) return false;
    const std::string entry(name);
    struct stat st {};
    if (::fstatat(fd_, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!still(fileStatOf(st, entry))) {
        errno = ESTALE;
        return false;
    }
    return remove(entry);
}

// Works in three steps: reserve a hidden name with an empty file, rename the entry over it, then
// compare the result with the open file by device and inode. Only the last step proves that the
// right file was moved.
bool SiteDir::takeAside(const File& file, std::string_view name, std::string& aside) const {
    if (!isEntryName(name)) return false;
    const std::string entry(name);
    if (injectedFault(FileOp::renameFile, pathOf(entry))) return false;
    bool moved = false;
    for (int attempt = 0; attempt < kAsideAttempts && !moved; ++attempt) {
        aside = uniqueHiddenName(entry, kAsideKind);
        // Made exclusively first, so that the rename lands on no name but ours.
        const int placeholder = ::openat(
            fd_, aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (placeholder < 0) {
            // Only a taken name is worth another try; any other error would come back with the
            // next name too.
            if (errno == EEXIST) continue;
            return false;
        }
        ::close(placeholder);
        if (::renameat(fd_, entry.c_str(), fd_, aside.c_str()) != 0) {
            // Saved because removing the placeholder may overwrite the errno of the failed rename.
            const int error = errno;
            ::unlinkat(fd_, aside.c_str(), 0);
            errno = error;
            return false;
        }
        moved = true;
    }
    if (!moved) {
        errno = EEXIST;
        return false;
    }
    // What was renamed must be the file opened: the name may have been swapped between.
    struct stat opened {
    }, renamed{};
    if (::fstat(file.fd_, &opened) == 0 &&
        ::fstatat(fd_, aside.c_str(), &renamed, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(opened, renamed))
        return true;
    // renameNew does not replace an entry that took the name meanwhile; the moved file then keeps
    // its hidden name. errno is set afterwards, since renameNew may change it.
    renameNew(aside, entry);  // theirs: back to its name
    errno = ENOENT;
    return false;
}

std::optional<std::string> SiteDir::nameTakenAside(std::string_view name) {
    return nameOfHidden(name, kAsideKind);
}

std::optional<std::string> SiteDir::nameOfTemporary(std::string_view name) {
    return nameOfHidden(name, {});
}

// Looks for the new name in any case before renaming, so a change of case alone fails too: from
// "FOO" to "foo", spelled finds "FOO" and the answer is EEXIST.
bool SiteDir::renameNew(std::string_view from, std::string_view name) const {
    if (!isEntryName(from) || !isEntryName(name)) return false;
    const std::string source(from);
    if (injectedFault(FileOp::renameFile, pathOf(source))) return false;
    const std::string target = spelled(name);
    struct stat st {};
    if (::fstatat(fd_, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;  // in any case: never a second name that differs only so
        return false;
    }
    // The flag covers the time since the look above: an entry of exactly this name made meanwhile
    // still makes the rename fail.
    if (::renameat2(fd_, source.c_str(), fd_, std::string(name).c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a second name made only where none is, then
    // the first one dropped.
    if (::linkat(fd_, source.c_str(), fd_, std::string(name).c_str(), 0) != 0) return false;
    return ::unlinkat(fd_, source.c_str(), 0) == 0;
}

bool openSiteFile(File& file, const std::string& path, OpenMode mode) {
    std::string name;
    const std::optional<SiteDir> dir = SiteDir::ofFile(path, name);
    if (!dir) {
        // Saved before close, which may change errno.
        const int error = errno;
        file.close();
        file.path_ = path;
        file.error_ = error;
        return false;
    }
    return dir->openFile(file, name, mode);
}

bool replaceSiteFile(const std::string& path, std::string_view content) {
    std::string name;
    const std::optional<SiteDir> dir = SiteDir::ofFile(path, name);
    return dir && dir->replace(name, content);
}

}  // namespace platform
