#pragma once
// The Outbound Manager: a modal window over the zones and files of the outbound.

#include <memory>

#include "outbound/address.h"
#include "uisupport/extdialog.h"

namespace tv {
class TProgram;
}

namespace outbound {

class TNodeInput;
class TOutboundListBox;

// The window with its list focused; list receives the list for the caller.
std::unique_ptr<tv::TDialog> makeOutboundManager(tv::TProgram& program, const OutboundSite& site,
                                                 TNodeInput& nodeInput,
                                                 TOutboundListBox** list = nullptr);

// Builds the window, runs it until it is closed and frees it. A directory still
// shown offers its marked entries for deletion first.
void OpenOutboundManager(tv::TProgram& program, const OutboundSite& site, TNodeInput& nodeInput);

}  // namespace outbound
