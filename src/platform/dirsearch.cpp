#include "platform/dirsearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/ascii.h"
#include "platform/filesystem.h"
#include "platform/statconvert.h"

namespace platform {

namespace {

// One part (name or extension): '*' any run, '?' one character or, once the name
// is used up, nothing (DOS pads names with blanks that '?' matches).
bool matchPart(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0;
    size_t star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?'))
        ++p;
    return p == pattern.size();
}

}  // namespace

bool matchesDosPattern(std::string_view name, std::string_view pattern) {
    const size_t patternDot = pattern.rfind('.');
    // Without a dot the pattern covers the whole name: "*" is every name, "FOO"
    // only FOO.
    if (patternDot == std::string_view::npos) return matchPart(name, pattern);
    // Name and extension separately, split at the last dot; a name without a dot
    // has an empty extension, so "*.*" matches it as well.
    const size_t nameDot = name.rfind('.');
    const std::string_view base =
        nameDot == std::string_view::npos ? name : name.substr(0, nameDot);
    const std::string_view ext =
        nameDot == std::string_view::npos ? std::string_view() : name.substr(nameDot + 1);
    return matchPart(base, pattern.substr(0, patternDot)) &&
           matchPart(ext, pattern.substr(patternDot + 1));
}

namespace {

// The entries of d (closed afterwards) that match mask and may carry their attributes,
// sorted by name; statOf gives the status of a name.
template <typename StatOf>
std::vector<DirEntry> collect(DIR* d, std::string_view mask, uint8_t attributes,
                              const StatOf& statOf) {
    std::vector<DirEntry> matches;
    // Attribute bits an entry may carry and still be listed.
    const uint8_t allowed = static_cast<uint8_t>(
        faReadOnly | faArchive | (attributes & (faDirectory | faHidden | faSysFile)));
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == ".." || !matchesDosPattern(name, mask)) continue;
        const std::optional<FileStat> st = statOf(std::string(name));
        if (!st || (st->attributes & ~allowed) != 0) continue;
        DirEntry entry;
        entry.name = name;
        entry.size = st->size;
        entry.dosTime = st->dosTime;
        entry.mtimeNs = st->mtimeNs;
        entry.attributes = st->attributes;
        matches.push_back(std::move(entry));
    }
    ::closedir(d);
    // The order of a directory is arbitrary here; list by name so runs repeat.
    std::sort(matches.begin(), matches.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return matches;
}

}  // namespace

DirSearch::DirSearch(const std::string& pattern, uint8_t attributes) {
    if (holdsNul(pattern)) return;
    std::string dir = directoryOf(pattern);
    if (!dir.empty()) dir = resolveExisting(dir);
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return;
    matches_ = collect(d, fileNameOf(pattern), attributes,
                       [&dir](const std::string& name) { return statFile(dir + name); });
}

DirSearch::DirSearch(int dirFd, std::string_view mask, uint8_t attributes) {
    // Its own descriptor: closedir closes what fdopendir was given.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        ::close(fd);
        return;
    }
    matches_ =
        collect(d, mask, attributes, [dirFd](const std::string& name) -> std::optional<FileStat> {
            struct stat st {};
            if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
            return fileStatOf(st, name);
        });
}

bool DirSearch::next(DirEntry& entry) {
    if (index_ >= matches_.size()) return false;
    entry = matches_[index_++];
    return true;
}

}  // namespace platform
