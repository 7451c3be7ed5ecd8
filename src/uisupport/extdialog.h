#pragma once
// Dialogs and buttons with the extra mouse and keyboard rules of this program,
// and the standard way to run a dialog with a transfer record.

#include <memory>

#include "tv/controls/button.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"

namespace uisupport {

// A right click (once the button is released) ends the dialog as OK would.
// Without a help context of its own it has the dialogs' one (hcDialog).
class TExtDialog : public tv::TDialog {
  public:
    using tv::TDialog::TDialog;
    void handleEvent(tv::TEvent& event) override;
    uint16_t getHelpCtx() override;
};

// While selected, Up/Left and Down/Right move the focus to the previous/next control.
class TExtButton : public tv::TButton {
  public:
    using tv::TButton::TButton;
    void handleEvent(tv::TEvent& event) override;
};

// Runs the dialog modally on the desktop with an optional transfer record.
// A missing or invalid dialog gives cmCancel; the dialog is gone afterwards.
uint16_t ExecDialog(tv::TDeskTop& deskTop, std::unique_ptr<tv::TDialog> dialog,
                    tv::TDataRecord* data, uint16_t helpCtx);

// Moves the focus of the view's owner to the previous or next control.
void focusNeighbour(tv::TView& view, bool forwards);

}  // namespace uisupport
