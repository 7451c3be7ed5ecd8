#include "config/sitecheck.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace config {

namespace {

// The directory as the system resolves it, ending in "/"; as written when it does
// not exist ("" is the working directory).
std::string resolved(const std::string& dir) {
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(dir.empty() ? "." : dir.c_str(), nullptr), &std::free);
    std::string path = real ? std::string(real.get()) : dir;
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::optional<std::string> semaphoreDirWarning(const std::string& raDir,
                                               const std::string& raSemDir,
                                               const platform::DriveMap& drives) {
    const std::string ra = resolved(drives.apply(raDir));
    const std::string sem = resolved(drives.apply(raSemDir));
    if (sem.compare(0, ra.size(), ra) == 0) return std::nullopt;
    return "warning: the semaphore directory of CONFIG.RA, " + raSemDir +
           ", lies outside the RA directory " + raDir +
           ": the monitor creates and deletes the BBS's flag files there";
}

}  // namespace config
