#pragma once
// Where a file of the site lives on this system: directory and name joined, then
// a DOS drive letter mapped (the semaphore directory comes from a DOS program).

#include <string>
#include <string_view>

#include "platform/drivemap.h"

namespace linewatch {

inline std::string sitePath(const std::string& dir, std::string_view name,
                            const platform::DriveMap* drives) {
    std::string path = dir;
    path += name;
    return drives != nullptr ? drives->apply(path) : path;
}

}  // namespace linewatch
