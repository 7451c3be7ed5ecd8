#pragma once
// The zone directories of the outbound: the base directory and its siblings with a
// zone extension (OUT, OUT.001, OUT.002 ...).

#include <cstdint>
#include <memory>
#include <string>

#include "outbound/address.h"
#include "tv/text/sortedcollection.h"

namespace outbound {

class TZoneEntry {
  public:
    // A directory found in parentDir ("" or ending in "/"): a three-character
    // extension names its zone, any other name is the main zone.
    TZoneEntry(const std::string& parentDir, const std::string& name, int32_t mainZone);

    std::string Path;  // as found, no trailing separator
    int32_t Zone = 0;
};

// By zone; of two directories of one zone the first found stays.
class TZoneList : public tv::TSortedCollection<TZoneEntry, int32_t> {
  public:
    TZoneList() : TSortedCollection(false) {}
    int Compare(const int32_t& a, const int32_t& b) const override { return a < b ? -1 : a > b; }
    int32_t KeyOf(const TZoneEntry& item) const override { return item.Zone; }

    // The index of the entry of zone, 0 when there is none.
    size_t indexOfZone(int32_t zone) const;
};

// The zone directories of the site; empty without an outbound or when its base is
// missing. Plain files of those names are not listed.
std::unique_ptr<TZoneList> ListZones(const OutboundSite& site);

}  // namespace outbound
