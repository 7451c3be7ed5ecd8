#pragma once
// The list of all calls: TLogListBox over the entry collection, and the log list dialog
// that holds it.

#include <memory>
#include <string>
#include <string_view>

#include "logs/logentrycollection.h"
#include "tv/controls/listviewer.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"

namespace logs {

// The list of calls over an entry collection that someone else owns.
class TLogListBox : public tv::TListBox {
  public:
    TLogListBox(const tv::TRect& bounds, int numCols, tv::TScrollBar* vScrollBar,
                const TLogEntryCollection* entries);

    // The entry's list line (logListLine) cut to maxLen; "" for an index without entry.
    std::string getText(int item, int maxLen) override;
    // End focuses the last entry, Home the first; once find is enabled, Ctrl+F
    // (cmFindCall) and Ctrl+L (cmFindNextCall), also while a button has the focus.
    void handleEvent(tv::TEvent& event) override;
    // Choosing an entry (double click, Space) ends the dialog as "View" does.
    void selectItem(int item) override;

    // Ctrl+F asks for a text on deskTop (text, the last one, is offered and kept), Ctrl+L
    // finds the same text again (and asks while there is none yet).
    void enableFind(tv::TDeskTop& deskTop, std::string& text);

  private:
    void find(bool ask);
    // Focuses the next entry below the focused one whose row shows text in any case,
    // wrapping once to the top (the focused entry last); false, focus unchanged, if none.
    bool focusNextMatch(std::string_view text);

    const TLogEntryCollection* entries_;
    tv::TDeskTop* deskTop_ = nullptr;
    std::string* findText_ = nullptr;
};

// The log list dialog for a screen of screenHeight rows, focused on index lastSelection.
std::unique_ptr<tv::TDialog> makeLogListDialog(int screenHeight, const TLogEntryCollection* entries,
                                               int lastSelection, TLogListBox** list = nullptr);

}  // namespace logs
