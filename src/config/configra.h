#pragma once
// RemoteAccess's own configuration: where it keeps its semaphore and node files.

#include <optional>
#include <string>
#include <string_view>

#include "platform/drivemap.h"

namespace config {

inline constexpr const char* kConfigRaName = "CONFIG.RA";
inline constexpr size_t kConfigRaRecordSize = 6331;
inline constexpr size_t kRaSemDirOffset = 3027;  // length byte, then the text

// The semaphore directory of CONFIG.RA's first record, as written there (a DOS
// path such as "C:\RA\SEM\"); none when bytes hold less than one record. A
// length byte reaching past the record is cut at the record's end.
std::optional<std::string> raSemDirFromRecord(std::string_view bytes);

// missing: no file of that name; unreadable: one that cannot be opened or read (a
// directory, no permission, a failing disk).
enum class ConfigRaStatus { missing, unreadable, tooShort, ok };

struct ConfigRa {
    ConfigRaStatus status = ConfigRaStatus::missing;
    int error = 0;  // with missing or unreadable: errno of the open or the read
    // With ok: the record's directory, or raDir when that is empty; ending in a
    // separator unless empty. Kept as written: map it when it is used.
    std::string raSemDir;
};

// Reads the first record of raDir + "CONFIG.RA" (raDir mapped through drives,
// the name found in any case).
ConfigRa readConfigRa(const std::string& raDir, const platform::DriveMap& drives);

}  // namespace config
