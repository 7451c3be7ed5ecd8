#pragma once
// The outbound files of one zone directory and of its point directories, as a
// snapshot sorted by address.
//
// The owner of a TOutboundDir offers the deletion of marked entries before freeing it
// (DeleteMarked in deletemarked.h, without the message for an empty selection): a
// destructor cannot ask the user.

#include <memory>
#include <string>

#include "outbound/address.h"
#include "outbound/nodeaddress.h"
#include "outbound/outboundentry.h"
#include "platform/drivemap.h"
#include "tv/text/sortedcollection.h"

namespace outbound {

class TOutboundDir : public tv::TSortedCollection<TOutboundEntry, const TOutboundEntry*> {
  public:
    // The list of directory path of the site's outbound (the ".." entry first); none
    // for an empty path. The site's main zone is the zone of a directory without a
    // zone extension; driveMap turns the DOS paths in flow files into paths here when
    // they are sized.
    static std::unique_ptr<TOutboundDir> Open(const OutboundSite& site, const std::string& path,
                                              platform::DriveMap driveMap);

    // The ".." entry first, then by address; of equal addresses the one inserted
    // last comes first.
    int Compare(const TOutboundEntry* const& a, const TOutboundEntry* const& b) const override;
    const TOutboundEntry* KeyOf(const TOutboundEntry& item) const override { return &item; }

    // Adds the outbound files of path and, when it is a zone directory, of the point
    // directories in it. Symbolic links are neither listed nor followed: no mailer
    // writes one, and one planted by another user must not lead an action elsewhere.
    void ScanOutboundDir(const std::string& path);

    const OutboundSite& site() const { return site_; }
    const platform::DriveMap& driveMap() const { return driveMap_; }

    // The working address of the scan; afterwards its zone is the directory's.
    NodeAddress Address;

  private:
    TOutboundDir(OutboundSite site, platform::DriveMap driveMap);
    void scan(const platform::SiteDir& dir, bool pointDir);

    OutboundSite site_;
    platform::DriveMap driveMap_;
};

// Whether any entry is marked for deletion.
bool hasMarked(const TOutboundDir& list);
// Deletes the file of every marked entry that is still the file listed (in the
// directory entered as openOutboundDir does) and frees the entry. A file that changed since it was
// listed (or never was shown), or that cannot be deleted, stays, its entry listed and marked. Gives
// how many stayed.
size_t deleteMarkedEntries(TOutboundDir& list);

}  // namespace outbound
