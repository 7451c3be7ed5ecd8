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
    cmFollowCalls = 134,   // the call list follows the logs, or no longer
    cmFilterCalls = 135,   // asks which calls the call list shows
    cmClearFilter = 136,   // the call list shows every call again
    cmCallsPerDay = 137,   // the calls-per-day chart
    cmCallsChanged = 138,  // broadcast: the calls of the list changed, charts count again
};

}  // namespace uisupport
