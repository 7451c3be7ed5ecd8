#pragma once
// Asking for a node's address, and showing what is known about a node.

#include <string>

#include "outbound/nodeaddress.h"
#include "outbound/nodesources.h"
#include "outbound/outboundentry.h"
#include "tv/core/program.h"

namespace outbound {

// The Node input dialog, with the text typed last kept for the whole program run.
class TNodeInput {
  public:
    explicit TNodeInput(NodeSources sources) : sources_(std::move(sources)) {}

    // Asks for an address, completes it with the defaults of a typed address and lets
    // the user confirm it against the nodelist and MCMAIL.NOD. True with the address
    // in a; false when the user cancelled (a must not be used then).
    bool NodeInputDialog(tv::TProgram& program, NodeAddress& a);

    const NodeSources& sources() const { return sources_; }

  private:
    NodeSources sources_;
    std::string lastText_;
};

// The Node Info dialog for the address of an outbound entry, when the sources know it.
void ShowNodeInfo(tv::TProgram& program, const NodeSources& sources, const TOutboundEntry& e);

}  // namespace outbound
