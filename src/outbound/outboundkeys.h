#pragma once
// The key tables of the Outbound Manager (its list of zones and a zone's files) and of
// the Poll Node dialog.

#include "uisupport/keytable.h"

namespace outbound {

const uisupport::HelpPage& zonesPage();
const uisupport::HelpPage& filesPage();
const uisupport::HelpPage& pollNodePage();

}  // namespace outbound
