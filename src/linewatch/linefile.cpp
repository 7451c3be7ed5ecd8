/*
 * Builds the path, asks for its status once and returns both together, so the caller needs no
 * second lookup. A missing file and an entry of the wrong kind give the same empty result.
 */
#include "linewatch/linefile.h"

#include <utility>

#include "linewatch/sitepath.h"

namespace linewatch {

std::optional<FoundFile> findLineFile(const std::string& dir, std::string_view name,
                                      const platform::DriveMap* drives) {
    std::string path = sitePath(dir, name, drives);
    const std::optional<platform::FileStat> stat = platform::statFile(path);
    if (!stat || (stat->attributes & (platform::faDirectory | platform::faSysFile)) != 0)
        return std::nullopt;
    return FoundFile{std::move(path), *stat};
}

}  // namespace linewatch
