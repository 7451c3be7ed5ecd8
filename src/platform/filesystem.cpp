#include "platform/filesystem.h"

#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <vector>

#include "platform/clock.h"
#include "platform/faultinjection.h"

namespace platform {

namespace {

bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The entry of directory dir ("" is the working directory) equal to name without
// regard to ASCII case; the smallest such name, so the choice does not depend on
// the order of the directory. Empty when there is none.
std::string findIgnoringCase(const std::string& dir, std::string_view name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry = e->d_name;
        if (equalsIgnoreCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    ::closedir(d);
    return best;
}

uint8_t attributesOf(const struct stat& st, std::string_view name) {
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

std::string resolveExisting(const std::string& path) {
    if (path.empty() || entryExists(path)) return path;
    std::string result;
    size_t start = 0;
    if (path[0] == '/') {
        result = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        const bool last = end == path.size();
        if (!part.empty() && part != "." && part != "..") {
            std::string candidate = result;
            candidate += part;
            if (!entryExists(candidate)) {
                const std::string found = findIgnoringCase(result, part);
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

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(resolveExisting(path).c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(resolveExisting(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool removeFile(const std::string& path) {
    if (injectedFault(FileOp::removeFile, path)) return false;
    return ::unlink(resolveExisting(path).c_str()) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    const std::string source = resolveExisting(from);
    const std::string existing = resolveExisting(to);
    struct stat a {
    }, b{};
    if (::lstat(source.c_str(), &a) != 0) return false;
    if (::lstat(existing.c_str(), &b) == 0 && (a.st_dev != b.st_dev || a.st_ino != b.st_ino)) {
        errno = EEXIST;  // as in DOS, an existing target is never replaced
        return false;
    }
    // The new name as built, in the directory as spelled on disk.
    const std::string target = resolveExisting(directoryOf(to)) + fileNameOf(to);
    return ::rename(source.c_str(), target.c_str()) == 0;
}

namespace {
bool writeAll(int fd, const char* data, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Writes through a hidden temporary file beside target, which replaces target only
// once it is complete and on disk; a failure leaves target as it was.
bool writeReplacing(const std::string& target, mode_t mode, const std::function<bool(int)>& body) {
    std::string temp = directoryOf(target) + "." + fileNameOf(target) + ".XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) return false;
    bool ok = ::fchmod(out, mode) == 0 && body(out);
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
}  // namespace

bool copyFile(const std::string& from, const std::string& to) {
    const int in = ::open(resolveExisting(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    ok = ok && writeReplacing(resolveExisting(to), st.st_mode & 07777, [in](int out) {
             std::vector<char> buffer(64 * 1024);
             for (;;) {
                 const ssize_t n = ::read(in, buffer.data(), buffer.size());
                 if (n < 0 && errno == EINTR) continue;
                 if (n <= 0) return n == 0;
                 if (!writeAll(out, buffer.data(), static_cast<size_t>(n))) return false;
             }
         });
    ::close(in);
    return ok;
}

bool replaceFile(const std::string& path, std::string_view content) {
    const std::string target = resolveExisting(path);
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return writeReplacing(
        target, mode, [content](int out) { return writeAll(out, content.data(), content.size()); });
}

bool makeDirectories(const std::string& path) {
    const std::string resolved = resolveExisting(path);
    for (size_t pos = resolved.find('/', 1); pos != std::string::npos;
         pos = resolved.find('/', pos + 1)) {
        ::mkdir(resolved.substr(0, pos).c_str(), 0777);
    }
    ::mkdir(resolved.c_str(), 0777);
    struct stat st {};
    return ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<FileStat> statFile(const std::string& path) {
    const std::string resolved = resolveExisting(path);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0) return std::nullopt;
    FileStat result;
    result.size = st.st_size;
    result.dosTime = dosTimeFromUnix(st.st_mtim.tv_sec);
    result.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    result.attributes = attributesOf(st, fileNameOf(resolved));
    return result;
}

std::string directoryOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string fileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace platform
