#pragma once
// The modal "Node Info" dialog: what is known about one node and what a call to
// it costs now.

#include <memory>
#include <string>

#include "nodelist/nodeinforec.h"
#include "uisupport/extdialog.h"

namespace nodelist {

// Built, not run: the caller runs it with ExecDialog. It ends with cmOK from the
// OK button or cmCancel from the "ESC" button (withEsc) or the Esc key. costText
// is shown as given (see nodeCostNow).
std::unique_ptr<uisupport::TExtDialog> NodeInfoDialog(const TNodeInfoRec& info,
                                                      const std::string& flagsText, bool withEsc,
                                                      const std::string& costText);

// The Cost row for the phone number at this moment, from the cost table file.
std::string nodeCostNow(const std::string& phone, const std::string& costTablePath);

}  // namespace nodelist
