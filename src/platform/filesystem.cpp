/*
 * Finds files whatever the case of their names, then reports on them, removes them or makes
 * directories. A path that passes the NUL check goes through resolveExisting, which keeps a name
 * that exists as written and hands the rest to resolveMissing; the spelling that comes back goes
 * to the system call. statFile takes a shorter way, asking memoStat for the exact name and
 * resolving only when that fails.
 */
#include "platform/filesystem.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "platform/clock.h"
#include "platform/dircache.h"
#include "platform/faultinjection.h"
#include "platform/statconvert.h"
#include "platform/statmemo.h"

namespace platform {

namespace {

// lstat does not follow a link, so a dangling one counts as an entry and keeps its spelling.
bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

uint8_t attributesOf(const struct stat& st, std::string_view name) {
    // One bit for the type, then hidden and read-only on top: a regular .profile with mode 0444
    // gives 0x20 + 0x02 + 0x01 = 0x23.
    uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) {
        attr |= faDirectory;
    } else if (S_ISREG(st.st_mode)) {
        attr |= faArchive;
    } else {
        attr |= faSysFile;
    }
    if (!name.empty() && name[0] == '.') attr |= faHidden;
    // Read-only from the mode: the owner may not write.
    if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
    return attr;
}

}  // namespace

bool holdsNul(std::string_view path) {
    if (path.find('\0') == std::string_view::npos) return false;
    errno = ENOENT;
    return true;
}

namespace {

// resolveExisting for a path that does not exist as written.
std::string resolveMissing(const std::string& path) {
    // The common case, a name missing (or in another case) in a directory spelled as
    // on disk: the directory's cached listing answers, no walk over every component.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash + 1 < path.size()) {
        const std::string dir = path.substr(0, slash + 1);
        // An empty name is an answer too: nothing matches, so the path stays as written. Only no
        // answer at all leads on to the walk below.
        if (const auto found = findIgnoringCase(dir, std::string_view(path).substr(slash + 1)))
            return found->empty() ? path : dir + *found;
    }
    std::string result;
    size_t start = 0;
    if (path[0] == '/') {
        result = "/";
        start = 1;
    }
    // Where the disk has /Data/log.txt, walking /data/LOG.TXT grows result from / to /Data, /Data/
    // and /Data/log.txt. A path ending in a slash makes a last pass with an empty part and keeps
    // its slash.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        const bool last = end == path.size();
        // Empty parts, "." and ".." are copied without a lookup, so a doubled slash survives.
        if (!part.empty() && part != "." && part != "..") {
            std::string candidate = result;
            candidate += part;
            if (!entryExists(candidate)) {
                const std::string found = findIgnoringCase(result, part).value_or(std::string());
                if (found.empty()) {
                    // No match: the rest stays as written.
                    return result + path.substr(start);
                }
                candidate = result + found;
            }
            result = std::move(candidate);
        } else {
            result += part;
        }
        if (last) break;
        result += '/';
        start = end + 1;
    }
    return result;
}

}  // namespace

std::string resolveExisting(const std::string& path) {
    if (path.empty() || holdsNul(path) || entryExists(path)) return path;
    return resolveMissing(path);
}

bool exists(const std::string& path) {
    if (holdsNul(path)) return false;
    struct stat st {};
    // stat follows links, so a dangling one is false here but true in nameExists.
    return ::stat(resolveExisting(path).c_str(), &st) == 0;
}

bool nameExists(const std::string& path) {
    return !path.empty() && !holdsNul(path) && entryExists(resolveExisting(path));
}

bool isDirectory(const std::string& path) {
    if (holdsNul(path)) return false;
    struct stat st {};
    return ::stat(resolveExisting(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool removeFile(const std::string& path) {
    if (holdsNul(path) || injectedFault(FileOp::removeFile, path)) return false;
    // unlink takes away a symbolic link itself, not its target.
    return ::unlink(resolveExisting(path).c_str()) == 0;
}

bool makeDirectories(const std::string& path) {
    if (holdsNul(path) || injectedFault(FileOp::makeDirectory, path)) return false;
    const std::string resolved = resolveExisting(path);
    // For /a/b/c this makes /a and /a/b, then the whole path below; starting at 1 skips the root
    // slash. Failures of mkdir are ignored, since a parent usually exists already, and the final
    // stat decides.
    for (size_t pos = resolved.find('/', 1); pos != std::string::npos;
         pos = resolved.find('/', pos + 1)) {
        ::mkdir(resolved.substr(0, pos).c_str(), 0777);
    }
    ::mkdir(resolved.c_str(), 0777);
    struct stat st {};
    return ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<FileStat> statFile(const std::string& path) {
    if (path.empty() || holdsNul(path)) return std::nullopt;
    // The exact name first: one call for a file that is there as written, and one
    // more (the directory's) for one that is not, as the line watcher asks every tick.
    std::string resolved = path;
    struct stat st {};
    if (!memoStat(path, st)) {
        resolved = resolveMissing(path);
        // An unchanged path means no other spelling was found, so asking again would be pointless.
        if (resolved == path || !memoStat(resolved, st)) return std::nullopt;
    }
    return fileStatOf(st, fileNameOf(resolved));
}

FileStat fileStatOf(const struct stat& st, std::string_view name) {
    FileStat result;
    result.size = st.st_size;
    result.dosTime = dosTimeFromUnix(st.st_mtim.tv_sec);
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005.
    result.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    result.attributes = attributesOf(st, name);
    result.device = st.st_dev;
    result.inode = st.st_ino;
    return result;
}

std::string directoryOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Joined to directoryOf, this gives the path back: logs/a.txt splits into logs/ and a.txt, while
// logs/ has an empty name.
std::string fileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace platform
