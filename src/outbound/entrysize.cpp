// Sizes and dates of outbound entries.

#include "outbound/flowfile.h"
#include "outbound/outboundentry.h"
#include "platform/drivemap.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"

namespace outbound {

namespace {

// The sum of the regular files a flow file names; none when it cannot be read.
// Only a status is asked of each name: a FIFO or device is never opened.
std::optional<int64_t> sizeOfNamedFiles(const platform::SiteDir& dir, const std::string& flowFile,
                                        const platform::DriveMap& driveMap) {
    int64_t sum = 0;
    const bool read = readFlowFile(dir, flowFile, [&](std::string_view name) {
        const auto st = platform::statFile(driveMap.apply(std::string(name)));
        if (st && (st->attributes & platform::faArchive) != 0) sum += st->size;
    });
    if (!read) return std::nullopt;
    return sum;
}

}  // namespace

void ComputeSize(TOutboundEntry& e, const platform::DriveMap& driveMap, bool force) {
    if (e.isNavigation()) return;
    // A link put in the place of the listed file is not read.
    const std::optional<platform::SiteDir> dir = platform::SiteDir::open(e.Dir);
    const auto st = dir ? dir->stat(e.Name) : std::nullopt;
    if (!st || (st->attributes & platform::faArchive) == 0) return;
    if (e.IsPacket || IsMarkerFile(e)) {
        e.ByteCount = st->size;
    } else if (force || !e.SizeComputed || st->size != e.seenSize || st->mtimeNs != e.seenMtimeNs) {
        const auto sum = sizeOfNamedFiles(*dir, e.Name, driveMap);
        if (!sum) return;
        e.ByteCount = *sum;
    }
    e.FileStamp = st->dosTime;
    e.seenSize = st->size;
    e.seenMtimeNs = st->mtimeNs;
    e.SizeComputed = true;
    if (!e.listed) e.listed = FileIdentity::of(*st);
}

int64_t entrySize(TOutboundEntry& e, const platform::DriveMap& driveMap) {
    ComputeSize(e, driveMap, false);
    return e.ByteCount;
}

uint32_t entryDate(TOutboundEntry& e, const platform::DriveMap& driveMap) {
    ComputeSize(e, driveMap, false);
    return e.FileStamp;
}

}  // namespace outbound
