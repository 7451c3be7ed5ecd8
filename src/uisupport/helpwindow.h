#pragma once
// The help window F1 opens over the window or dialog in front: its page of the key
// tables, scrolling, closed with Esc.

#include "tv/windows/desktop.h"
#include "uisupport/keytable.h"

namespace uisupport {

// The help window's own page: how to scroll and close it.
const HelpPage& helpWindowPage();

// Runs the page's help window modally on the desktop, as large as the desktop allows.
void showHelp(tv::TDeskTop& deskTop, const HelpPage& page);

}  // namespace uisupport
