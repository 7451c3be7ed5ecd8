#pragma once
// McMail's node status file MCMAIL.NOD: records of 2395 bytes without a header, one
// per node. We only read it, and only the texts below; the other bytes are McMail's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "nodelist/nodeinforec.h"
#include "outbound/nodeaddress.h"
#include "platform/drivemap.h"

namespace outbound {

inline constexpr size_t kNodRecordSize = 2395;

// One whole record as the file holds it. Each text is length-prefixed in an area
// of its own; a length byte that reaches past its area gives the text up to the
// area's end. Texts are code page 437 bytes as written, control bytes included.
class TNodRecord {
  public:
    // The first kNodRecordSize bytes; a shorter span is padded with zeros.
    explicit TNodRecord(std::string_view bytes);

    std::string AddressKey() const;  // "-1:2/3.0-" for every address it belongs to
    std::string password() const;
    std::string phone() const;
    std::string flagsText() const;
    std::string systemName() const;
    std::string sysopName() const;
    const std::string& bytes() const { return bytes_; }

  private:
    std::string text(size_t offset, size_t area) const;

    std::string bytes_;
};

// The first complete record of the file's bytes whose address key holds
// "-" AddressText(a) "-"; an incomplete last record is not there.
std::optional<TNodRecord> findNodRecordIn(std::string_view fileBytes, const NodeAddress& a);

// The same from MCMAIL.NOD in tmpDir (mapped through drives, the name found in any
// case), read afresh on every call; a missing or unreadable file has no record.
std::optional<TNodRecord> FindNodRecord(const std::string& tmpDir, const platform::DriveMap& drives,
                                        const NodeAddress& a);

// The password of a's record; empty without one.
std::string NodPassword(const std::string& tmpDir, const platform::DriveMap& drives,
                        const NodeAddress& a);

// Puts a into info and copies the record's password, phone, system and sysop
// name over info's where they are not empty, cut to the widths info shows.
void ApplyNodRecord(const NodeAddress& a, nodelist::TNodeInfoRec& info, const TNodRecord& record);

}  // namespace outbound
