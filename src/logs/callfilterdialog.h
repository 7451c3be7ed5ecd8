#pragma once
// The dialog that asks which calls the call list shows: a text, lines, kinds and days.

#include <memory>

#include "logs/callfilter.h"
#include "tv/controls/cluster.h"
#include "tv/controls/inputline.h"
#include "tv/windows/desktop.h"
#include "uisupport/extdialog.h"

namespace logs {

class TCallFilterDialog : public uisupport::TExtDialog {
  public:
    // Offers the form of filter, laid out for a desktop of room columns and rows.
    TCallFilterDialog(const CallFilter& filter, tv::TPoint room);

    // Clear ends the dialog with cmClearFilter.
    void handleEvent(tv::TEvent& event) override;
    // OK only for a form that can be read; else a box says what cannot.
    bool valid(uint16_t command) override;

    // What the fields hold now.
    CallFilterForm form() const;
    // The filter of the form once the dialog ended with OK.
    const CallFilter& filter() const { return filter_; }

    tv::TInputLine* text = nullptr;
    tv::TInputLine* lines = nullptr;
    tv::TCheckBoxes* kinds = nullptr;
    tv::TInputLine* from = nullptr;
    tv::TInputLine* to = nullptr;

  private:
    CallFilter filter_;
};

// Asks for the filter on deskTop: OK sets it, Clear lets every call pass again, Esc leaves
// it. Whether it changed.
bool askCallFilter(tv::TDeskTop& deskTop, CallFilter& filter);

}  // namespace logs
