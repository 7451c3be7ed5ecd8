/*
 * Resolves a shell pattern to the regular files present at the time of the call, sorted by age.
 */
#include "config/logpattern.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>

namespace config {

std::vector<std::string> filesMatching(const std::string& pattern) {
    struct Match {
        std::string name;
        int64_t mtimeNs;
    };
    std::vector<Match> matches;
    // c_str() would end at an embedded NUL, and glob would then match a shorter pattern than the
    // one given.
    if (pattern.empty() || pattern.find('\0') != std::string::npos) return {};
    glob_t found{};
    // No GLOB_BRACE, GLOB_TILDE or GLOB_NOCHECK: the pattern names files, nothing else.
    if (glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            struct stat st {};
            // stat follows links, so a link to a regular file counts, while a dangling link or a
            // file just removed is skipped.
            if (stat(found.gl_pathv[i], &st) != 0 || !S_ISREG(st.st_mode)) continue;
            matches.push_back(
                {found.gl_pathv[i],
                 static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        }
    }
    globfree(&found);
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        // GLOB_NOSORT leaves the order open, so the name settles equal times.
        return a.mtimeNs != b.mtimeNs ? a.mtimeNs < b.mtimeNs : a.name < b.name;
    });
    std::vector<std::string> names;
    names.reserve(matches.size());
    for (Match& m : matches)
        names.push_back(std::move(m.name));
    return names;
}

}  // namespace config
