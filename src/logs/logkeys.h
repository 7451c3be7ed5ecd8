#pragma once
// The key tables of the list of calls, its filter and a call's lines.

#include "uisupport/keytable.h"

namespace logs {

const uisupport::HelpPage& callListPage();
const uisupport::HelpPage& callFilterPage();
const uisupport::HelpPage& callLinesPage();

}  // namespace logs
