#pragma once
// The site's settings from LOGLENS.CFG, as plain values.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/drivemap.h"

namespace config {

// Lines (nodes 1..10) the program watches.
constexpr int kNodeCount = 10;

// A BINKDLOG line: a log, or a shell pattern naming several (rotated ones), and the line
// number its sessions show.
struct LogPattern {
    std::string path;
    uint16_t line = 0;

    bool operator==(const LogPattern&) const = default;
};

struct Settings {
    std::string semaDir;             // SEMADIR, ends in a separator; "" is the current directory
    std::string outbound;            // OUTBOUND, one trailing separator removed
    std::string mcmLog;              // MCMLOG, date macros replaced, "$N" kept
    std::string raLog;               // RALOG as written, "$N" kept
    uint16_t idleDelay = 0;          // IDLEDELAY, seconds
    uint16_t fakeNode = 0;           // FAKENODE, 0 = no local line
    bool autoFake = false;           // AUTOFAKE
    int32_t mainZone = 0;            // MAINZONE
    std::string multiChatLocal;      // MULTICHATLOCAL, "*C" replaced
    std::string pktViewer;           // PKTVIEWER, "*C" replaced
    uint16_t maxNodes = kNodeCount;  // MAXNODES, at most kNodeCount
    std::string v7nlDir;             // V7NLDIR, ends in a separator; "" is the current directory
    std::vector<std::string> v7nl;   // one "DummyNet <value>" per V7NL line
    bool nodelistConfigured = false;
    std::string costTable;  // COSTTABLE
    // [RALINEDIRS]: index 0 is node 1; none for a blank line or no line at all.
    std::array<std::optional<std::string>, kNodeCount> raLineDirs;
    platform::DriveMap driveMap;        // DOSDRIVE lines
    std::vector<LogPattern> binkdLogs;  // BINKDLOG lines, in their order

    // The RA line directory of node 1..kNodeCount, none outside that range.
    std::optional<std::string> raLineDir(int node) const {
        if (node < 1 || node > kNodeCount) return std::nullopt;
        return raLineDirs[static_cast<size_t>(node - 1)];
    }
    // A path as written (possibly DOS-style) as this system opens it.
    std::string localPath(const std::string& path) const { return driveMap.apply(path); }
};

}  // namespace config
