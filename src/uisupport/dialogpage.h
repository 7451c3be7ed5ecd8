#pragma once
// The key table of the dialogs without a page of their own: message and input boxes,
// the Node input, Node Info and System Information dialogs.

#include "uisupport/keytable.h"

namespace uisupport {

const HelpPage& dialogPage();

}  // namespace uisupport
