/*
 * Shows a collection's calls in a dialog and keeps the list in step with the filter, the growing
 * logs and the screen height. The rows come from calls_, a view of the collection that a filter
 * may narrow, so a row number and an entry index can differ and are translated where the focus is
 * kept. When following or the filter dialog changes the calls, a focus mark is taken from the old
 * rows, showCalls builds the new ones, and callsChanged renews the title and tells other views.
 * Find, follow and filter work on state the caller owns, handed in by the enable methods.
 */
#include "logs/loglist.h"

#include <algorithm>

#include "logs/callfilterdialog.h"
#include "logs/logentry.h"
#include "logs/textsearch.h"
#include "tv/controls/button.h"
#include "tv/controls/scrollbar.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/frame.h"
#include "uisupport/box.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/messagebox.h"

namespace logs {

using namespace tv;

namespace {

constexpr int kFindLength = 35;
// Find looks at no more than this many bytes of a row.
constexpr int kMaxRowText = 255;
// How often a following list looks at the logs.
constexpr uint32_t kLookIntervalMs = 1000;

// A rectangle that never turns inside out on a small screen.
TRect rect(int ax, int ay, int bx, int by) {
    // In a dialog 5 rows high the box would run from row 2 to row 1; it becomes an empty one from
    // 2 to 2.
    return TRect(ax, ay, std::max(ax, bx), std::max(ay, by));
}

// ask opens the input box first; again uses the text already there.
enum class FindRequest { none, ask, again };

// Ctrl+F and cmFindCall ask for a text, Ctrl+L and cmFindNextCall find it again.
FindRequest findRequestOf(const TEvent& event) {
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == ctrlKeyOf('F')) return FindRequest::ask;
        if (event.keyDown.keyCode == ctrlKeyOf('L')) return FindRequest::again;
    } else if (event.what == evCommand) {
        if (event.message.command == uisupport::cmFindCall) return FindRequest::ask;
        if (event.message.command == uisupport::cmFindNextCall) return FindRequest::again;
    }
    return FindRequest::none;
}
}  // namespace

// --- TLogListBox -------------------------------------------------------------------------

TLogListBox::TLogListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar,
                         const TLogEntryCollection* entries)
    : TListBox(bounds, numCols, vScrollBar), entries_(entries) {
    // Without a filter every entry has a row; showCalls narrows them later.
    calls_.show(entries, nullptr);
    setRange(static_cast<int>(calls_.size()));
}

std::string TLogListBox::getText(int item, int maxLen) {
    // A row outside the view gives an empty text, so an empty list can be asked too.
    if (item < 0 || static_cast<size_t>(item) >= calls_.size()) return {};
    std::string line = logListLine(calls_.at(static_cast<size_t>(item)));
    // The limit counts bytes; a negative maxLen means no limit.
    if (maxLen >= 0 && line.size() > static_cast<size_t>(maxLen))
        line.resize(static_cast<size_t>(maxLen));
    return line;
}

void TLogListBox::handleEvent(TEvent& event) {
    if (findText_ != nullptr) {
        const FindRequest request = findRequestOf(event);
        if (request != FindRequest::none) {
            clearEvent(event);
            // Find next with no text given yet has nothing to repeat, so it asks as well.
            find(request == FindRequest::ask || findText_->empty());
            return;
        }
    }
    // After the focused view only the find keys: the others belong to the view in focus.
    if (owner != nullptr && owner->phase == TGroup::phPostProcess) return;
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEnd) {
            focusItemNum(range - 1);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbHome) {
            focusItemNum(0);
            clearEvent(event);
        }
    }
    TListBox::handleEvent(event);
}

// Choosing a row sends the same cmOK as the View button, so both ways of opening a call end up in
// one place.
void TLogListBox::selectItem(int item) {
    TListBox::selectItem(item);
    message(owner, evCommand, cmOK, nullptr);
}

// The text stays the caller's and must outlive the list. ofPostProcess lets the find keys arrive
// even when a button has the focus.
void TLogListBox::enableFind(TDeskTop& deskTop, std::string& text) {
    deskTop_ = &deskTop;
    findText_ = &text;
    options |= ofPostProcess;
}

// The mark must come from the rows shown before this call: it is resolved against the new rows
// once they and the range are set.
void TLogListBox::showCalls(const CallFilter* filter, const FocusMark& mark) {
    calls_.show(entries_, filter);
    setRange(static_cast<int>(calls_.size()));
    focusItemNum(focusRowOf(calls_, mark));
    drawView();
}

// Turns the focused row into an index in the whole collection, which stays meaningful under
// another filter. With no such row, focused is returned as it is.
int TLogListBox::focusedEntry() const {
    if (focused < 0 || static_cast<size_t>(focused) >= calls_.size()) return focused;
    return static_cast<int>(calls_.entryIndex(static_cast<size_t>(focused)));
}

void TLogListBox::focusEntry(int entryIndex) {
    focusItemNum(rowOfEntry(calls_, entryIndex));
}

bool TLogListBox::focusNextMatch(std::string_view text) {
    const FoldedFinder finder(text);
    // Starts below the focus and wraps round, ending on the focused row itself: with 5 rows and
    // the focus on 3 it tries 4, 0, 1, 2, 3. An empty list never enters the loop, so there is no
    // division by zero.
    for (int step = 1; step <= range; ++step) {
        const int item = (focused + step) % range;
        if (finder.in(getText(item, kMaxRowText))) {
            focusItemNum(item);
            return true;
        }
    }
    return false;
}

void TLogListBox::find(bool ask) {
    using namespace uisupport;
    if (ask) {
        std::string text = *findText_;
        // An empty text finds nothing and keeps the last one.
        if (InputBoxHelp(*deskTop_, "Find", "Text to find : ", text, kFindLength, hcNoContext) ==
                cmCancel ||
            text.empty())
            return;
        *findText_ = text;
    }
    // The focus has not moved when the message appears.
    if (!focusNextMatch(*findText_))
        MessageBoxHelp(*deskTop_, "Not found.", {}, mfInformation | mfOKButton, hcNoContext);
}

// --- The log list dialog -----------------------------------------------------------------

namespace {

constexpr int kDialogWidth = 61;
// Below this the buttons would run into the frame: a tinier screen clips the dialog.
constexpr int kLeastScreenHeight = 9;

// The dialog's rows on a screen of screenHeight rows: from row 1 to the third row from the
// bottom.
int dialogHeight(int screenHeight) {
    // A screen of 25 rows gives a dialog of 21; anything below 9 rows gives 5.
    return std::max(screenHeight, kLeastScreenHeight) - 4;
}

// Where the parts go in a dialog of height rows.
struct PartBounds {
    // All rows hang on the height: at 21 the list covers rows 3 to 15 and the buttons rows 17 to
    // 19.
    explicit PartBounds(int height)
        : box(rect(4, 2, 58, height - 4)),
          bar(rect(56, 3, 57, height - 5)),
          list(rect(5, 3, 56, height - 5)),
          view(rect(8, height - 4, 28, height - 1)),
          esc(rect(35, height - 4, 55, height - 1)) {}
    TRect box, bar, list, view, esc;
};

constexpr std::string_view kCallListTitle = "MCMAIL and RA2 logfiles at a glance ;)";
constexpr std::string_view kShortCallListTitle = "MCMAIL and RA2 logfiles";

}  // namespace

// The plural goes by the total, not by the rows shown: "1 of 40 calls, following". The short
// titles go from longer to shorter, the last being the counts alone.
CallListTitle callListTitle(const CallView& calls, bool following) {
    const size_t total = calls.total();
    std::string counts = calls.filtered() ? std::to_string(calls.size()) + " of " : "";
    counts += std::to_string(total) + (total == 1 ? " call" : " calls");
    if (following) counts += ", following";
    return {std::string(kCallListTitle) + " - " + counts,
            {std::string(kShortCallListTitle) + " - " + counts, counts}};
}

// Laid out for the height of the screen when it opens and again whenever the screen
// changes its size: a taller screen shows more calls.
TLogListDialog::TLogListDialog(int screenHeight, const TLogEntryCollection* entries)
    : TDialog(TRect(9, 1, 9 + kDialogWidth, 1 + dialogHeight(screenHeight)),
              std::string(kCallListTitle)) {
    options |= ofCentered;
    helpCtx = uisupport::hcLogList;
    // The parts are placed by the actual size, the same way changeBounds does it later. The bar
    // has to exist before the list that takes it, and the list before updateTitle, which counts
    // its calls.
    const PartBounds at(size.y);
    box_ = insert(std::make_unique<uisupport::TBox>(at.box, 0));
    bar_ = insert(std::make_unique<TScrollBar>(at.bar));
    list = insert(std::make_unique<TLogListBox>(at.list, 1, bar_, entries));
    view_ = insert(std::make_unique<TButton>(at.view, "~V~iew", cmOK, bfDefault));
    esc_ = insert(std::make_unique<TButton>(at.esc, "ESC", cmCancel, bfNormal));
    updateTitle();
}

// Ignores delta and works out size and place afresh from the screen. In an owner of 80 by 23 on a
// 25-row screen it gives column (80 - 61) / 2 = 9 and row (23 - 21) / 2 = 1, as in the
// constructor.
void TLogListDialog::calcBounds(TRect& bounds, TPoint delta) {
    const TProgram* program = programOf(this);
    if (program == nullptr) {
        TDialog::calcBounds(bounds, delta);
        return;
    }
    const TPoint extent{kDialogWidth, dialogHeight(program->size.y)};
    const TPoint at{std::max(0, (owner->size.x - extent.x) / 2),
                    std::max(0, (owner->size.y - extent.y) / 2)};
    bounds = TRect(at, at + extent);
}

void TLogListDialog::changeBounds(const TRect& bounds) {
    const int height = size.y;
    TDialog::changeBounds(bounds);
    // The width is fixed, so a mere move leaves the parts where they are within the dialog.
    if (size.y == height) return;
    const PartBounds at(size.y);
    box_->changeBounds(at.box);
    bar_->changeBounds(at.bar);
    list->changeBounds(at.list);
    view_->changeBounds(at.view);
    esc_->changeBounds(at.esc);
}

void TLogListDialog::handleEvent(TEvent& event) {
    // An idle pass: the logs are looked at once a second.
    if (event.what == evNothing && following_ != nullptr && *following_) {
        const TProgram* program = programOf(this);
        if (program != nullptr && program->backend().nowMs() - lastLook_ >= kLookIntervalMs)
            lookAtLogs();
    }
    // The parts get the event first; one they have cleared matches none of the tests below.
    TDialog::handleEvent(event);
    const bool follow =
        (event.what == evKeyDown && event.keyDown.keyCode == ctrlKeyOf('T')) ||
        (event.what == evCommand && event.message.command == uisupport::cmFollowCalls);
    const bool filter =
        (event.what == evKeyDown && event.keyDown.keyCode == kbF4) ||
        (event.what == evCommand && event.message.command == uisupport::cmFilterCalls);
    if (follow && following_ != nullptr) {
        clearEvent(event);
        *following_ = !*following_;
        updateTitle();
        // Looks at once instead of waiting for the next interval.
        if (*following_) lookAtLogs();
    } else if (filter && filter_ != nullptr) {
        clearEvent(event);
        askFilter();
    } else if (event.what == evCommand && event.message.command == uisupport::cmReReadLogs &&
               (state & sfModal)) {
        // Ctrl+F3 ends it for ShowLogs to read the logs and show it again.
        endModal(uisupport::cmReReadLogs);
        clearEvent(event);
    }
}

// The flag is the caller's and is switched in place, so it must outlive the dialog and keeps its
// value after it closes. update returns whether the calls changed.
void TLogListDialog::enableFollow(bool& following, std::function<bool()> update) {
    following_ = &following;
    update_ = std::move(update);
    updateTitle();
}

void TLogListDialog::enableFilter(TDeskTop& deskTop, CallFilter& filter) {
    deskTop_ = &deskTop;
    filter_ = &filter;
    // A filter kept from earlier applies right away, with the focus mark taken before the rows
    // change.
    list->showCalls(filter_, list->focusMark(false));
    updateTitle();
}

void TLogListDialog::lookAtLogs() {
    // Noted before the update and even when it brings nothing, so the next idle pass waits a full
    // interval again.
    if (const TProgram* program = programOf(this)) lastLook_ = program->backend().nowMs();
    if (following_ == nullptr || !*following_ || !update_) return;
    // Must precede update_, which may change the collection that the current rows refer to.
    const FocusMark mark = list->focusMark(true);
    if (!update_()) return;
    list->showCalls(filter_, mark);
    callsChanged();
}

void TLogListDialog::askFilter() {
    // A cancelled dialog leaves rows, focus and title alone.
    if (!askCallFilter(*deskTop_, *filter_)) return;
    list->showCalls(filter_, list->focusMark(false));
    callsChanged();
}

void TLogListDialog::callsChanged() {
    updateTitle();
    // The views drawn from the list behind it (the calls-per-day chart) count again.
    message(owner, evBroadcast, uisupport::cmCallsChanged, nullptr);
}

void TLogListDialog::updateTitle() {
    CallListTitle t = callListTitle(list->calls(), following_ != nullptr && *following_);
    // Avoids redrawing the frame when nothing changed; the short titles are built from the same
    // counts, so comparing the long one is enough.
    if (t.title == title) return;
    title = std::move(t.title);
    shortTitles = std::move(t.shortTitles);
    if (frame != nullptr) frame->drawView();
}

// lastSelection is an entry index, not a row. The dialog owns the list, so the pointer put in
// listOut is valid only as long as the dialog lives.
std::unique_ptr<TLogListDialog> makeLogListDialog(int screenHeight,
                                                  const TLogEntryCollection* entries,
                                                  int lastSelection, TLogListBox** listOut) {
    auto dialog = std::make_unique<TLogListDialog>(screenHeight, entries);
    dialog->list->focusEntry(lastSelection);
    dialog->list->select();
    if (listOut != nullptr) *listOut = dialog->list;
    return dialog;
}

}  // namespace logs
