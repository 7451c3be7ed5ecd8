#pragma once
// The hot key of a control titled "...~X~...", one rule for labels, clusters and buttons.

#include <string_view>

#include "tv/core/event.h"

namespace tv {

class TView;

// Whether the key event chooses the control: Alt+X (a letter or a digit) from anywhere
// in its owner; the plain X, in any case, only in the owner's post-process phase, after
// the focused view (an input line, say) left it alone.
bool hotKeyPressed(const TView& control, const TEvent& event, std::string_view title);

}  // namespace tv
