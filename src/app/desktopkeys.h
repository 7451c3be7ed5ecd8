#pragma once
// The key table of the desktop (what is in front when no window with a table of its own
// is), and the pages of every window, in the order the status line and F1 look them up.

#include <vector>

#include "uisupport/keytable.h"

namespace app {

const uisupport::HelpPage& desktopPage();

// Every window's page, the desktop's last: it serves every context the others leave.
std::vector<uisupport::HelpPage> helpPages();

}  // namespace app
