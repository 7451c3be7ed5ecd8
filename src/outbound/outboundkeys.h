#pragma once
// The key tables of the Outbound Manager: its list of zones and a zone's files.

#include "uisupport/keytable.h"

namespace outbound {

const uisupport::HelpPage& zonesPage();
const uisupport::HelpPage& filesPage();

}  // namespace outbound
