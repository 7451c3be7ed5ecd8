#pragma once
// What the line watcher needs of the site; the application fills it from its
// settings and directories. Directories are empty (the current directory) or end
// in "/"; any of them may be a DOS path, mapped through drives when used.

#include <cstdint>
#include <string>

#include "platform/drivemap.h"

namespace linewatch {

struct LineSite {
    std::string mcmailDir;     // MCMAIL.INT
    std::string mcmailScrDir;  // MCMAIL<n>.SCR
    std::string semaDir;       // the mailer's semaphores: MCMSLEEP.<n>, MCMKEY<n>.<code> ...
    std::string raDir;         // USERON.BBS
    std::string raSemDir;      // RABUSY.<n>, USERDOES.<n>, NODE<n>.RA, RAXIT<n>.0
    const platform::DriveMap* drives = nullptr;  // not owned; none maps nothing
    uint16_t fakeNode = 0;                       // the sysop's own line, the fake node (0: none)
};

}  // namespace linewatch
