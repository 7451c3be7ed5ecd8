#pragma once
// The outbound files of one zone directory and of its point directories, as a
// snapshot sorted by address.
//
// The owner of a TOutboundDir offers the deletion of marked entries before freeing it
// (DeleteMarked in deletemarked.h, without the message for an empty selection): a
// destructor cannot ask the user.

#include <memory>
#include <string>

#include "outbound/nodeaddress.h"
#include "outbound/outboundentry.h"
#include "platform/drivemap.h"
#include "tv/sortedcollection.h"

namespace outbound {

class TOutboundDir : public tv::TSortedCollection<TOutboundEntry, const TOutboundEntry*> {
  public:
    // The list of directory path (the ".." entry first); none for an empty path.
    // mainZone is the zone of a directory without a zone extension; driveMap turns the
    // DOS paths in flow files into paths here when they are sized.
    static std::unique_ptr<TOutboundDir> Open(const std::string& path, int32_t mainZone,
                                              platform::DriveMap driveMap);

    // The ".." entry first, then by address; of equal addresses the one inserted
    // last comes first.
    int Compare(const TOutboundEntry* const& a, const TOutboundEntry* const& b) const override;
    const TOutboundEntry* KeyOf(const TOutboundEntry& item) const override { return &item; }

    // Adds the outbound files of path and, when it is a zone directory, of the point
    // directories in it (symbolic links to one are not followed).
    void ScanOutboundDir(const std::string& path);

    const platform::DriveMap& driveMap() const { return driveMap_; }

    // The working address of the scan; afterwards its zone is the directory's.
    NodeAddress Address;

  private:
    TOutboundDir(int32_t mainZone, platform::DriveMap driveMap);
    void scan(std::string path, bool pointDir);

    int32_t mainZone_;
    platform::DriveMap driveMap_;
};

// Whether any entry is marked for deletion.
bool hasMarked(const TOutboundDir& list);
// Deletes the file of every marked entry that is still the file listed and frees the
// entry. A file that changed since it was listed (or never was shown), or that
// cannot be deleted, stays, its entry listed and marked. Gives how many stayed.
size_t deleteMarkedEntries(TOutboundDir& list);

}  // namespace outbound
