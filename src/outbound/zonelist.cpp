#include "outbound/zonelist.h"

#include "platform/dirsearch.h"
#include "platform/filesystem.h"

namespace outbound {

TZoneEntry::TZoneEntry(const std::string& parentDir, const std::string& name, int32_t mainZone)
    : Path(parentDir + name), Zone(ZoneOfDir(name, mainZone)) {}

size_t TZoneList::indexOfZone(int32_t zone) const {
    size_t index = 0;
    return Search(zone, index) ? index : 0;
}

std::unique_ptr<TZoneList> ListZones(const OutboundSite& site) {
    auto list = std::make_unique<TZoneList>();
    // An empty base would list the working directory's entries.
    if (site.base.empty()) return list;
    const std::string parent = platform::directoryOf(site.base);
    platform::DirSearch search(site.base + ".*", platform::faDirectory | platform::faHidden);
    platform::DirEntry found;
    while (search.next(found)) {
        if ((found.attributes & platform::faDirectory) != 0)
            list->Insert(std::make_unique<TZoneEntry>(parent, found.name, site.mainZone));
    }
    return list;
}

}  // namespace outbound
