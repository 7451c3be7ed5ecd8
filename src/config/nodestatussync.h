#pragma once
// McMail's node status: one file per line beside the common MCMAIL.NOD.

#include <string>

#include "platform/drivemap.h"

namespace config {

inline constexpr const char* kNodeStatusName = "MCMAIL.NOD";

// Copies the newest MCMAIL?.NOD of tmpDir (mapped through drives) over
// MCMAIL.NOD when it is newer than that file (or MCMAIL.NOD is missing).
// True when a file was copied; a failed copy is not reported otherwise.
bool SyncNodeStatusFile(const std::string& tmpDir, const platform::DriveMap& drives);

}  // namespace config
