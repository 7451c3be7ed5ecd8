#include "config/nodestatussync.h"

#include <cstdint>
#include <optional>

#include "config/textutil.h"
#include "platform/ascii.h"
#include "platform/dirsearch.h"
#include "platform/filesystem.h"

namespace config {

bool SyncNodeStatusFile(const std::string& tmpDir, const platform::DriveMap& drives) {
    const std::string dir = drives.apply(tmpDir);
    const std::string common = dir + kNodeStatusName;
    // Full modification times: the packed DOS time misses changes within two
    // seconds and misorders around a daylight-saving change.
    std::optional<int64_t> newest;
    if (const auto st = platform::statFile(common)) newest = st->mtimeNs;

    std::string source;
    platform::DirSearch search(dir + "MCMAIL?.NOD",
                               platform::faReadOnly | platform::faHidden | platform::faArchive);
    platform::DirEntry entry;
    while (search.next(entry)) {
        if (platform::upperAscii(entry.name) == kNodeStatusName) continue;
        if (newest && entry.mtimeNs <= *newest) continue;
        newest = entry.mtimeNs;
        source = entry.name;
    }
    if (source.empty()) return false;
    // copyFile keeps an existing MCMAIL.NOD's spelling and replaces it only
    // once the copy is complete.
    return platform::copyFile(dir + source, common);
}

}  // namespace config
