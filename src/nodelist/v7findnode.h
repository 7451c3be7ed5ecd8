#pragma once
// Looking a node up in the compiled nodelist that serves its zone.

#include <string>

#include "nodelist/nodeinforec.h"
#include "nodelist/nodelistdefs.h"

namespace nodelist {

struct V7FindResult {
    bool found = false;
    // Why the nodelist could not answer, naming the file: "NODELIST.NDX: block 12 lies
    // beyond the end of the file", "NODELIST.DAT: No such file or directory". Empty when
    // it answered, found or not.
    std::string problem;

    explicit operator bool() const { return found; }
};

// addressText is "zone:net/node.point" in decimal, the point always written.
// nodelistDir is V7NLDIR (ending in a separator, "" for the current directory); the
// data and index files are its base name + ".DAT" and + ".NDX", found in any case,
// opened and closed on every call. Found when the node was found and info filled;
// not found, info unchanged, for no nodelist configured, no list for the zone or a key
// not present, and with a problem for a file missing, unreadable or damaged. A record
// of another node than the key that led to it is damage: the index and the data file
// are out of step (one replaced before the other).
V7FindResult V7FindNode(const NodelistDefs& defs, const std::string& nodelistDir,
                        const std::string& addressText, TNodeInfoRec& info);

}  // namespace nodelist
