/*
 * Lists outbound files by scanning a directory into a sorted collection, and deletes the marked
 * ones. Open puts in the navigation entry and then scans; a directory that cannot be entered
 * leaves just that entry. The scan fills the member Address from directory and file names as it
 * goes and copies it into each entry. Deletion enters the entry's directory anew and checks the
 * file again before removing it.
 */
#include "outbound/outbounddir.h"

#include "config/textutil.h"
#include "outbound/address.h"
#include "outbound/moverecovery.h"
#include "platform/dirsearch.h"
#include "platform/filesystem.h"

namespace outbound {

namespace {

constexpr std::string_view kPointExt = ".PNT";

// Eight characters of net and node, then .PNT, in any case.
bool isPointDirName(std::string_view name) {
    // The length is tested first, as substr(8) would throw on a name of fewer than eight
    // characters.
    return name.size() == 12 && config::startsWithIgnoreCase(name.substr(8), kPointExt);
}

}  // namespace

TOutboundDir::TOutboundDir(OutboundSite site, platform::DriveMap driveMap)
    : TSortedCollection(true), site_(std::move(site)), driveMap_(std::move(driveMap)) {}

std::unique_ptr<TOutboundDir> TOutboundDir::Open(const OutboundSite& site, const std::string& path,
                                                 platform::DriveMap driveMap) {
    if (path.empty()) return nullptr;
    std::unique_ptr<TOutboundDir> list(new TOutboundDir(site, std::move(driveMap)));
    list->Insert(TOutboundEntry::navigation());
    list->ScanOutboundDir(path);
    return list;
}

int TOutboundDir::Compare(const TOutboundEntry* const& a, const TOutboundEntry* const& b) const {
    // The difference puts navigation first: for a navigation a and an ordinary b it is 0 - 1 = -1.
    if (a->isNavigation() || b->isNavigation())
        return static_cast<int>(b->isNavigation()) - static_cast<int>(a->isNavigation());
    return CompareAddress(a->Address, b->Address);
}

void TOutboundDir::ScanOutboundDir(const std::string& path) {
    const std::optional<platform::SiteDir> dir = openOutboundDir(site_, path);
    if (!dir) return;
    const std::string& opened = dir->path();
    // The path ends in a separator, which must be dropped before its last name can be taken.
    scan(*dir, isPointDirName(platform::fileNameOf(opened.substr(0, opened.size() - 1))));
}

void TOutboundDir::scan(const platform::SiteDir& dir, bool pointDir) {
    // Must come before the search, so that files given back their own names are listed.
    recoverInterruptedMoves(dir);
    Address.Point = 0;
    const std::string& path = dir.path();
    const std::string name =
        platform::fileNameOf(std::string_view(path).substr(0, path.size() - 1));
    if (pointDir) {
        NetNodeOfName(name, Address);
    } else {
        Address.Zone = ZoneOfDir(path, site_.mainZone);
    }
    // One node can have several files, such as a packet and a request, and all must stay in the
    // list.
    Duplicates = true;
    platform::DirSearch search = dir.search("*.*", platform::faDirectory | platform::faHidden);
    platform::DirEntry found;
    while (search.next(found)) {
        if ((found.attributes & platform::faDirectory) != 0) {
            // Directories inside a point directory are skipped, so the recursion goes one level
            // deep at most.
            if (pointDir || !isPointDirName(found.name)) continue;
            if (const std::optional<platform::SiteDir> points = dir.subdirectory(found.name)) {
                scan(*points, true);
                Address.Point = 0;
            }
            continue;
        }
        const size_t dot = found.name.rfind('.');
        const std::string_view base = std::string_view(found.name).substr(0, dot);
        // In 0001002A.PNT the file 00000003.OUT keeps the directory's net and node and takes its
        // point from 00000003; in a zone directory the file's own name gives net and node.
        if (pointDir) {
            Address.Point = PointOfName(base);
        } else {
            NetNodeOfName(base, Address);
        }
        if (auto entry = TOutboundEntry::make(Address, path, found.name)) Insert(std::move(entry));
    }
    Address.Point = 0;
}

bool hasMarked(const TOutboundDir& list) {
    return list.firstThat([](const TOutboundEntry& e) { return e.Marked; }) != nullptr;
}

size_t deleteMarkedEntries(TOutboundDir& list) {
    size_t left = 0;
    // The index moves on only past an entry that stays: after atFree(0) the former entry 1 is at 0
    // and is looked at next.
    for (size_t i = 0; i < list.count();) {
        TOutboundEntry& e = list.at(i);
        if (!e.Marked) {
            ++i;
            continue;
        }
        // The name as listed, never a case variant: that would be another file.
        const std::optional<platform::SiteDir> dir = openOutboundDir(list.site(), e.Dir);
        const bool removed =
            e.listed && dir && dir->removeIf(e.Name, [&](const platform::FileStat& st) {
                return FileIdentity::of(st) == e.listed;
            });
        if (removed) {
            list.atFree(i);
        } else {
            ++left;
            ++i;
        }
    }
    return left;
}

}  // namespace outbound
