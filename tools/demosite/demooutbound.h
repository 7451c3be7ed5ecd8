#pragma once
// The demo site's outbound: packets, flow files, a request, a busy flag, a mailer's
// status marker and a point directory in the main zone, and a second zone.

#include <cstdint>
#include <string>
#include <vector>

#include "outbound/nodeaddress.h"

namespace demosite {

struct PacketMessage {
    std::string to;
    std::string from;
    std::string subject;
    std::string text;  // lines end in CR
};

// A type 2+ packet from orig to dest: the 58-byte header, the packed messages and
// the two zero bytes that end it.
std::string packet(const outbound::NodeAddress& orig, const outbound::NodeAddress& dest,
                   const std::vector<PacketMessage>& messages);

// Writes the outbound below root (ending in "/"): out/ for zone 2, out.001/ for
// zone 1, and the files the flow files name. False when a file cannot be written.
bool writeOutbound(const std::string& root);

}  // namespace demosite
