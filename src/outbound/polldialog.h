#pragma once
// The Poll Node dialog: a flavour and, when a poll is made, the mailer's line
// that is to call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"

namespace outbound {

// The radio buttons in order; 0..4 are the flavours "ICDNH", 5 and 6 only make sense
// for a poll.
const std::vector<std::string>& PollFlavours();
constexpr int32_t kPollIndex = 5;
constexpr int32_t kTaskPollIndex = 6;

// The dialog, not yet run. Without showLine, Poll and Taskpoll are disabled and there
// is no line field. Transfer record: the radio index, then (with showLine) the line.
std::unique_ptr<tv::TDialog> PollNodeDialog(bool showLine);

// Runs the dialog preset to flavour (and line). The chosen index, or -1 when the
// user cancelled or pressed OK without choosing; with showLine and a choice, line
// receives the entered number.
int32_t RunPollNodeDialog(tv::TDeskTop& deskTop, bool showLine, int32_t flavour, int32_t& line);

}  // namespace outbound
