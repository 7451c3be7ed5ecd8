#pragma once
// Alt+P of a line: a poll, or a flow file of another flavour, for any node, made by
// the line's mailer when it is a task poll.

#include <cstdint>
#include <string>

#include "outbound/address.h"
#include "outbound/nodeinput.h"
#include "tv/core/program.h"

namespace linewatch {

struct LinePoll {
    outbound::TNodeInput& nodeInput;  // the application's, with the text typed last
    outbound::OutboundSite outbound;
};

// The extension of the flow file for a choice of the Poll Node dialog ("ILO" ..
// "PLO", "P0c" for a task poll by line 12); empty for no choice.
std::string pollExtension(int32_t flavour, int32_t line);

// Asks for the node and the flavour (the line's mailer preset for a task poll) and
// creates the flow file, keeping an existing one as it is. Silent on every failure.
void PollFromLine(tv::TProgram& program, const LinePoll& poll, int32_t line);

}  // namespace linewatch
