#pragma once
// The fake node's message boxes.

#include "linewatch/fakenode.h"
#include "tv/windows/desktop.h"

namespace linewatch {

// Logs the fake node on or off and says so in a message box; nothing for fake node 0.
void ToggleFakeLogon(FakeNode& node, tv::TDeskTop& deskTop);
// Shows a waiting online message to the fake node in a box at the top of the desktop.
// The poll runs on idle passes, also those inside the box: while the box is open no
// further message is taken, so boxes never pile up.
void ReadOnlineMessage(FakeNode& node, tv::TDeskTop& deskTop);

}  // namespace linewatch
