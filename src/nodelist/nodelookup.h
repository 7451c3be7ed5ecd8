#pragma once
// A nodelist lookup made from the user interface: a nodelist that cannot answer (a
// file missing, unreadable or damaged) is reported in an error box, and the lookup
// ends as for a node not listed.

#include <string>

#include "nodelist/nodeinforec.h"
#include "nodelist/nodelistdefs.h"
#include "nodelist/v7findnode.h"
#include "tv/windows/desktop.h"

namespace nodelist {

// V7FindNode; before it returns, its problem, if any, was shown and confirmed.
V7FindResult lookUpNode(tv::TDeskTop& deskTop, const NodelistDefs& defs,
                        const std::string& nodelistDir, const std::string& addressText,
                        TNodeInfoRec& info);

}  // namespace nodelist
