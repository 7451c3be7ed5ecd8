#include "logs/loglist.h"

#include <algorithm>

#include "logs/logentry.h"
#include "tv/controls/button.h"
#include "tv/controls/scrollbar.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/text/cp437.h"
#include "uisupport/box.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/messagebox.h"

namespace logs {

using namespace tv;

namespace {

constexpr int kFindLength = 35;
constexpr int kMaxRowText = 255;

// A rectangle that never turns inside out on a small screen.
TRect rect(int ax, int ay, int bx, int by) {
    return TRect(ax, ay, std::max(ax, bx), std::max(ay, by));
}

// Whether part occurs in text, letters compared in lower case.
bool containsFolded(std::string_view text, std::string_view part) {
    const auto same = [](char a, char b) { return cp437::foldCase(a) == cp437::foldCase(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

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
    setRange(entries != nullptr ? static_cast<int>(entries->count()) : 0);
}

std::string TLogListBox::getText(int item, int maxLen) {
    if (entries_ == nullptr || item < 0 || static_cast<size_t>(item) >= entries_->count())
        return {};
    std::string line = logListLine(entries_->at(static_cast<size_t>(item)));
    if (maxLen >= 0 && line.size() > static_cast<size_t>(maxLen))
        line.resize(static_cast<size_t>(maxLen));
    return line;
}

void TLogListBox::handleEvent(TEvent& event) {
    if (findText_ != nullptr) {
        const FindRequest request = findRequestOf(event);
        if (request != FindRequest::none) {
            clearEvent(event);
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

void TLogListBox::selectItem(int item) {
    TListBox::selectItem(item);
    message(owner, evCommand, cmOK, nullptr);
}

void TLogListBox::enableFind(TDeskTop& deskTop, std::string& text) {
    deskTop_ = &deskTop;
    findText_ = &text;
    options |= ofPostProcess;
}

bool TLogListBox::focusNextMatch(std::string_view text) {
    for (int step = 1; step <= range; ++step) {
        const int item = (focused + step) % range;
        if (containsFolded(getText(item, kMaxRowText), text)) {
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
    return std::max(screenHeight, kLeastScreenHeight) - 4;
}

// Where the parts go in a dialog of height rows.
struct PartBounds {
    explicit PartBounds(int height)
        : box(rect(4, 2, 58, height - 4)),
          bar(rect(56, 3, 57, height - 5)),
          list(rect(5, 3, 56, height - 5)),
          view(rect(8, height - 4, 28, height - 1)),
          esc(rect(35, height - 4, 55, height - 1)) {}
    TRect box, bar, list, view, esc;
};

// The log list dialog, laid out for the height of the screen when it opens and again
// whenever the screen changes its size: a taller screen shows more calls.
class TLogListDialog : public TDialog {
  public:
    TLogListDialog(int screenHeight, const TLogEntryCollection* entries)
        : TDialog(TRect(9, 1, 9 + kDialogWidth, 1 + dialogHeight(screenHeight)),
                  "MCMAIL and RA2 logfiles at a glance ;)") {
        options |= ofCentered;
        helpCtx = uisupport::hcLogList;
        const PartBounds at(size.y);
        box_ = insert(std::make_unique<uisupport::TBox>(at.box, 0));
        bar_ = insert(std::make_unique<TScrollBar>(at.bar));
        list = insert(std::make_unique<TLogListBox>(at.list, 1, bar_, entries));
        view_ = insert(std::make_unique<TButton>(at.view, "~V~iew", cmOK, bfDefault));
        esc_ = insert(std::make_unique<TButton>(at.esc, "ESC", cmCancel, bfNormal));
    }

    // Ctrl+F3 (cmReReadLogs) ends it for ShowLogs to read the logs and show it again.
    void handleEvent(TEvent& event) override {
        TDialog::handleEvent(event);
        if (event.what == evCommand && event.message.command == uisupport::cmReReadLogs &&
            (state & sfModal)) {
            endModal(uisupport::cmReReadLogs);
            clearEvent(event);
        }
    }

    // Centred on the desktop at the height for the program's screen.
    void calcBounds(TRect& bounds, TPoint delta) override {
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
    void changeBounds(const TRect& bounds) override {
        const int height = size.y;
        TDialog::changeBounds(bounds);
        if (size.y == height) return;
        const PartBounds at(size.y);
        box_->changeBounds(at.box);
        bar_->changeBounds(at.bar);
        list->changeBounds(at.list);
        view_->changeBounds(at.view);
        esc_->changeBounds(at.esc);
    }

    TLogListBox* list = nullptr;

  private:
    uisupport::TBox* box_ = nullptr;
    TScrollBar* bar_ = nullptr;
    TButton* view_ = nullptr;
    TButton* esc_ = nullptr;
};

}  // namespace

std::unique_ptr<TDialog> makeLogListDialog(int screenHeight, const TLogEntryCollection* entries,
                                           int lastSelection, TLogListBox** listOut) {
    auto dialog = std::make_unique<TLogListDialog>(screenHeight, entries);
    dialog->list->focusItemNum(lastSelection);
    dialog->list->select();
    if (listOut != nullptr) *listOut = dialog->list;
    return dialog;
}

}  // namespace logs
