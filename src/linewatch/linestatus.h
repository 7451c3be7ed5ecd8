#pragma once
// The key tables of the two line views: the mailer's commands while a line window
// shows the mailer's side, the caller's while it shows a caller. The views handle
// those keys themselves, so their rows carry no command; the status line names
// them after the application's own items, as many as fit.

#include "uisupport/keytable.h"

namespace linewatch {

const uisupport::HelpPage& mcMailViewPage();
const uisupport::HelpPage& raNodeViewPage();

}  // namespace linewatch
