#pragma once
// The program's own command numbers, shared by the application
// and the windows and dialogs that raise or answer them.

#include <cstdint>

namespace uisupport {

enum : uint16_t {
    cmAbout = 100,
    cmDosShell = 113,
    cmShowLogs = 120,
    cmReReadLogs = 123,
    cmSaveEntry = 124,
    cmBusyPerHour = 125,
    cmWatchLine = 126,
    cmMultiChat = 127,
    cmSetActivity = 128,
    cmOutbound = 129,
    cmViewPkt = 130,
    cmFakedLogon = 131,
    cmFindCall = 132,      // asks for a text and finds the next call that shows it
    cmFindNextCall = 133,  // the next call with the same text
    cmCallsPerDay = 140,   // the calls-per-day chart
    cmCallsChanged = 141,  // broadcast: the calls of the list changed, charts count again
};

}  // namespace uisupport
