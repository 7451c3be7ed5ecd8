#include "config/nodestatussync.h"

#include <cstdint>
#include <optional>

#include "config/textutil.h"
#include "platform/ascii.h"
#include "platform/sitedir.h"

namespace config {

bool SyncNodeStatusFile(const std::string& tmpDir, const platform::DriveMap& drives) {
    // The mailer's directory: its names are the mailer's, never followed as links.
    const std::optional<platform::SiteDir> dir = platform::SiteDir::open(drives.apply(tmpDir));
    if (!dir) return false;
    // Full modification times: the packed DOS time misses changes within two
    // seconds and misorders around a daylight-saving change.
    std::optional<int64_t> newest;
    if (const auto st = dir->stat(kNodeStatusName)) newest = st->mtimeNs;

    std::string source;
    platform::DirSearch search =
        dir->search("MCMAIL?.NOD", platform::faReadOnly | platform::faHidden | platform::faArchive);
    platform::DirEntry entry;
    while (search.next(entry)) {
        if (platform::upperAscii(entry.name) == kNodeStatusName) continue;
        if (newest && entry.mtimeNs <= *newest) continue;
        newest = entry.mtimeNs;
        source = entry.name;
    }
    if (source.empty()) return false;
    // copy keeps an existing MCMAIL.NOD's spelling, owner and mode and replaces it
    // only once the copy is complete.
    return dir->copy(source, kNodeStatusName);
}

}  // namespace config
