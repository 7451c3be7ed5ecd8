#pragma once
// The list of all calls: TLogListBox over the entry collection, and the log list dialog
// that holds it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "logs/callview.h"
#include "logs/logentrycollection.h"
#include "tv/controls/listviewer.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"

namespace tv {
class TButton;
class TScrollBar;
}  // namespace tv
namespace uisupport {
class TBox;
}

namespace logs {

// The list of calls over an entry collection that someone else owns: every call, or
// those that pass a filter.
class TLogListBox : public tv::TListBox {
  public:
    TLogListBox(const tv::TRect& bounds, int numCols, tv::TScrollBar* vScrollBar,
                const TLogEntryCollection* entries);

    // The list line (logListLine) of the row's call cut to maxLen; "" for a row without one.
    std::string getText(int item, int maxLen) override;
    // End focuses the last entry, Home the first; once find is enabled, Ctrl+F
    // (cmFindCall) and Ctrl+L (cmFindNextCall), also while a button has the focus.
    void handleEvent(tv::TEvent& event) override;
    // Choosing an entry (double click, Space) ends the dialog as "View" does.
    void selectItem(int item) override;

    // Ctrl+F asks for a text on deskTop (text, the last one, is offered and kept), Ctrl+L
    // finds the same text again (and asks while there is none yet).
    void enableFind(tv::TDeskTop& deskTop, std::string& text);

    // The focused call, taken before the collection or the filter changes (see FocusMark).
    FocusMark focusMark(bool follow) const { return focusMarkOf(calls_, focused, follow); }
    // Shows the collection again through filter (null: every call), the focus on mark.
    void showCalls(const CallFilter* filter, const FocusMark& mark);
    const CallView& calls() const { return calls_; }
    // The position in the collection of the focused call (the focused row without calls).
    int focusedEntry() const;
    // Focuses the row of the call at that position of the collection (or the next shown).
    void focusEntry(int entryIndex);

  private:
    void find(bool ask);
    // Focuses the next entry below the focused one whose row shows text in any case,
    // wrapping once to the top (the focused entry last); false, focus unchanged, if none.
    bool focusNextMatch(std::string_view text);

    const TLogEntryCollection* entries_;
    CallView calls_;
    tv::TDeskTop* deskTop_ = nullptr;
    std::string* findText_ = nullptr;
};

// "MCMAIL and RA2 logfiles at a glance ;) - 12 of 340 calls, following", and its shorter
// forms for a frame too narrow for it: "MCMAIL and RA2 logfiles - ...", the counts alone.
struct CallListTitle {
    std::string title;
    std::vector<std::string> shortTitles;
};
CallListTitle callListTitle(const CallView& calls, bool following);

// The call list: the list of calls with its buttons, following the logs on request and
// filtered on request.
class TLogListDialog : public tv::TDialog {
  public:
    TLogListDialog(int screenHeight, const TLogEntryCollection* entries);

    // Centred on the desktop at the height for the program's screen.
    void calcBounds(tv::TRect& bounds, tv::TPoint delta) override;
    void changeBounds(const tv::TRect& bounds) override;
    // Idle passes look at the logs while following; Ctrl+T (cmFollowCalls) and F4
    // (cmFilterCalls) once enabled; Ctrl+F3 (cmReReadLogs) ends the modal list with
    // cmReReadLogs.
    void handleEvent(tv::TEvent& event) override;

    // While following is on, update runs about once a second and says whether the
    // collection changed; Ctrl+T switches following (kept in following).
    void enableFollow(bool& following, std::function<bool()> update);
    // F4 asks for the filter on deskTop; the list shows only the calls that pass it.
    void enableFilter(tv::TDeskTop& deskTop, CallFilter& filter);

    TLogListBox* list = nullptr;

  private:
    // Asks whether the logs changed now (when following) and shows what they gained.
    void lookAtLogs();
    void updateTitle();
    void askFilter();
    // The title, and a broadcast to the views drawn from the list, after it changed.
    void callsChanged();

    uisupport::TBox* box_ = nullptr;
    tv::TScrollBar* bar_ = nullptr;
    tv::TButton* view_ = nullptr;
    tv::TButton* esc_ = nullptr;
    bool* following_ = nullptr;
    std::function<bool()> update_;
    uint32_t lastLook_ = 0;
    tv::TDeskTop* deskTop_ = nullptr;
    CallFilter* filter_ = nullptr;
};

// The log list dialog for a screen of screenHeight rows, focused on the call at position
// lastSelection of the collection.
std::unique_ptr<TLogListDialog> makeLogListDialog(int screenHeight,
                                                  const TLogEntryCollection* entries,
                                                  int lastSelection, TLogListBox** list = nullptr);

}  // namespace logs
