#pragma once
// Looking a node up in the compiled nodelist that serves its zone.

#include <string>

#include "nodelist/nodeinforec.h"
#include "nodelist/nodelistdefs.h"

namespace nodelist {

// addressText is "zone:net/node.point" in decimal, the point always written.
// nodelistDir is V7NLDIR (ending in a separator, "" for the current directory); the
// data and index files are its base name + ".DAT" and + ".NDX", found in any case,
// opened and closed on every call. True when the node was found and info filled;
// false, info unchanged, for no nodelist configured, no list for the zone, missing
// files, a key not present or an unreadable record.
// Throws IndexBlockUnreadable for an index block the file ends inside (see v7index.h).
bool V7FindNode(const NodelistDefs& defs, const std::string& nodelistDir,
                const std::string& addressText, TNodeInfoRec& info);

}  // namespace nodelist
