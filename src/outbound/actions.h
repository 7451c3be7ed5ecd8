#pragma once
// The actions of the directory list that move mail: another flavour (Alt+C) and
// another address (Alt+R). Each asks its questions first, then takes the busy flags
// of the addresses it touches, and shows a box for what went wrong.

#include "outbound/address.h"
#include "outbound/nodeinput.h"
#include "outbound/nodesources.h"
#include "outbound/outboundentry.h"
#include "tv/core/program.h"

namespace outbound {

// Gives e another flavour. True when e's file is gone (merged into the file of the
// new flavour, or a marker removed into an existing one): the list drops e. False
// otherwise; e then names the file it has now.
bool ChangeFlavour(tv::TProgram& program, const OutboundSite& site, const NodeSources& sources,
                   TOutboundEntry& e);

// Moves e to another address, asked for with the Node input dialog. True when e's
// file is gone from this list (merged, or a flow file moved to another zone); false
// otherwise, with e naming its file as it is now.
bool ReaddressEntry(tv::TProgram& program, const OutboundSite& site, TNodeInput& nodeInput,
                    TOutboundEntry& e);

}  // namespace outbound
