#pragma once
// Directory search in the manner of DOS find-first/find-next.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS wildcard match without regard to case: "*" and "?", "*.*" matches every
// name, a "?" may match nothing at the end of the name or of the extension.
bool matchesDosPattern(std::string_view name, std::string_view pattern);

struct DirEntry {
    std::string name;  // as stored on disk
    int64_t size = 0;
    uint32_t dosTime = 0;
    int64_t mtimeNs = 0;
    uint8_t attributes = 0;
};

class DirSearch {
  public:
    // pattern is a path whose last component may hold wildcards ("out/*.?LO").
    // attributes as DOS applies them: plain files always; faDirectory, faHidden and
    // faSysFile entries only when asked for. "." and ".." are never listed.
    DirSearch(const std::string& pattern, uint8_t attributes);
    // The same in the open directory dirFd for the wildcard name mask, where a
    // symbolic link is never followed: it counts as a system entry.
    DirSearch(int dirFd, std::string_view mask, uint8_t attributes);
    // The next match, false when there is none left.
    bool next(DirEntry& entry);

  private:
    std::vector<DirEntry> matches_;
    size_t index_ = 0;
};

}  // namespace platform
