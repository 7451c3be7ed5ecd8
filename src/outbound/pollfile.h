#pragma once
// A poll made by the sysop: the flow file of a node and flavour in the outbound.

#include <string>

#include "outbound/address.h"

namespace outbound {

// Opens for appending, creating it when missing, the file of a with the extension
// ("CLO", "P0a"...; in lower case on a site whose base is, see inSiteCase) in a's
// outbound directory (made when missing, entered as openOutboundDir does), and
// closes it: an existing flow file keeps what it lists, a new, empty one is a poll. Empty when it
// was made, else what failed and why for the user; a failure leaves no directory behind.
std::string makePollFile(const OutboundSite& site, const NodeAddress& a,
                         const std::string& extension);

}  // namespace outbound
