#include "outbound/zonelist.h"

#include "platform/dirsearch.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"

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
    const std::string baseName = platform::fileNameOf(site.base);
    const std::optional<platform::SiteDir> dir = platform::SiteDir::open(parent);
    if (!dir) return list;
    // The zone directories beside the base are the mailers': a link there is not one.
    platform::DirSearch search =
        dir->search(baseName + ".*", platform::faDirectory | platform::faHidden);
    const std::string spelledBase = dir->spelled(baseName);
    bool baseListed = false;
    platform::DirEntry found;
    while (search.next(found)) {
        if ((found.attributes & platform::faDirectory) == 0) continue;
        baseListed = baseListed || found.name == spelledBase;
        list->Insert(std::make_unique<TZoneEntry>(parent, found.name, site.mainZone));
    }
    // The base is the sysop's: a link to a directory counts.
    if (!baseListed && platform::isDirectory(parent + spelledBase))
        list->Insert(std::make_unique<TZoneEntry>(parent, spelledBase, site.mainZone));
    return list;
}

}  // namespace outbound
