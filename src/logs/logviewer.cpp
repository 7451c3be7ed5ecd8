#include "logs/logviewer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "logs/dates.h"
#include "platform/filesystem.h"
#include "tv/button.h"
#include "tv/cp437.h"
#include "tv/drawbuffer.h"
#include "tv/keys.h"
#include "tv/program.h"
#include "tv/scrollbar.h"
#include "uisupport/box.h"
#include "uisupport/commands.h"
#include "uisupport/files.h"
#include "uisupport/messagebox.h"
#include "uisupport/progress.h"
#include "uisupport/shortpath.h"

namespace logs {

using namespace tv;

namespace {

constexpr uint16_t kListHelpCtx = 3;
constexpr uint16_t kEntryHelpCtx = 4;
constexpr int kFindLength = 35;
constexpr int kMaxRowText = 255;

// A rectangle that never turns inside out on a small screen.
TRect rect(int ax, int ay, int bx, int by) {
    return TRect(ax, ay, std::max(ax, bx), std::max(ay, by));
}

void setActivity(TView* app, const std::string* text) {
    if (app != nullptr)
        message(app, evBroadcast, uisupport::cmSetActivity, const_cast<std::string*>(text));
}

// Progress windows and the boxes for empty and unreadable logs of the analysis, called on
// this thread only.
class UiObserver : public AnalysisObserver {
  public:
    UiObserver(TDeskTop& deskTop, bool noErr) : deskTop_(deskTop), noErr_(noErr) {}
    ~UiObserver() override { endLog(); }

    void emptyLog(const std::string& fileName) override {
        logBox(fileName, "has a length of 0 bytes.");
    }
    void unreadableLog(const std::string& fileName, int error) override {
        logBox(fileName, std::strerror(error));
    }
    void beginLog(const std::string& title, int64_t size) override {
        endLog();
        window_ = deskTop_.insert(std::make_unique<uisupport::TProgressWindow>(title, size));
    }
    void progress(int64_t offset) override {
        if (window_ != nullptr) window_->SetProgress(offset);
    }
    void endLog() override {
        if (window_ == nullptr) return;
        deskTop_.remove(window_);
        window_ = nullptr;
    }

  private:
    // Two centred lines: the log's name, shortened to fit its line, and what is wrong.
    void logBox(const std::string& fileName, const std::string& what) {
        if (noErr_) return;
        uisupport::MessageBoxHelp(
            deskTop_, "\x03%s\n\x03%s",
            {uisupport::shortenPath(fileName, uisupport::kMessageBoxTextWidth), what},
            uisupport::mfError | uisupport::mfOKButton, hcNoContext);
    }

    TDeskTop& deskTop_;
    bool noErr_;
    uisupport::TProgressWindow* window_ = nullptr;
};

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

constexpr std::string_view kIsADirectory = " is a directory";
constexpr size_t kDirectoryNameWidth = uisupport::kMessageBoxTextWidth - kIsADirectory.size();

// "<name>: <why>" for a box: in one row where the name, shortened, keeps enough of itself
// beside the reason; else the name fills a row and the reason wraps to the next.
std::string failureLine(const std::string& name, int error) {
    constexpr size_t kLeastNameWidth = 12;
    const std::string why = std::strerror(error);
    const size_t width = uisupport::kMessageBoxTextWidth;
    const size_t besideWhy = width > why.size() + 2 ? width - why.size() - 2 : 0;
    const size_t nameWidth = besideWhy >= kLeastNameWidth ? besideWhy : width - 1;
    return uisupport::shortenPath(name, nameWidth) + ": " + why;
}

// The name made absolute, so that the sysop sees where the lines went; as typed when the
// current directory cannot be known.
std::string absoluteName(const std::string& name) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(name, error);
    return error ? name : path.string();
}

const std::optional<std::string>& logName(const ShowLogsContext& c, int fileIndex) {
    static const std::optional<std::string> none;
    const int node = (fileIndex + 1) / 2;
    if (node < 1 || node > kMaxLogNodes) return none;
    const auto i = static_cast<size_t>(node - 1);
    return fileIndex % 2 == 1 ? c.mcMail[i] : c.ra[i];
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

// --- TEntryView ----------------------------------------------------------------------------

TEntryView::TEntryView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                       const TLogEntry& entry, const std::string& fileName, TDeskTop& deskTop)
    : TScroller(bounds, hScrollBar, vScrollBar), deskTop_(deskTop) {
    growMode = gfGrowHiX | gfGrowHiY;
    if (fileName.empty()) return;
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, fileName)) {
        uisupport::MessageBoxHelp(
            deskTop,
            "\x03"
            "Error [%d] while accessing\n\x03%s",
            {static_cast<int32_t>(file.ioResult()),
             uisupport::shortenPath(fileName, uisupport::kMessageBoxTextWidth)},
            uisupport::mfError | uisupport::mfOKButton, hcNoContext);
        return;
    }
    Lines = std::make_unique<TLineCollection>();
    size_t longest = 0;
    // Only the entry's own range: reading stops at the first line that starts at or
    // behind EndPos, so a range ending inside a line shows that whole line.
    if (file.seek(entry.StartPos)) {
        std::string line;
        while (!file.eof() && file.position() < entry.EndPos) {
            const int64_t before = file.position();
            uisupport::FileReadLine(line, file);
            if (file.ioResult() != 0 || file.position() <= before) break;
            longest = std::max(longest, line.size());
            Lines->insert(std::make_unique<std::string>(line));
        }
    }
    file.close();
    setLimit(static_cast<int>(longest), static_cast<int>(Lines->count()));
}

void TEntryView::draw() {
    const uint8_t color = getColor(1);
    TDrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, size.x);
        const int64_t i = static_cast<int64_t>(y) + delta.y;
        if (Lines != nullptr && i >= 0 && static_cast<size_t>(i) < Lines->count()) {
            const std::string& line = Lines->at(static_cast<size_t>(i));
            if (delta.x >= 0 && static_cast<size_t>(delta.x) < line.size())
                b.moveStr(0, std::string_view(line).substr(static_cast<size_t>(delta.x)), color);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void TEntryView::handleEvent(TEvent& event) {
    TScroller::handleEvent(event);
    if ((event.what == evKeyDown && event.keyDown.keyCode == kbF2) ||
        (event.what == evCommand && event.message.command == uisupport::cmSaveEntry)) {
        clearEvent(event);
        SaveEntry();
    }
}

void TEntryView::SaveEntry() {
    using namespace uisupport;
    std::string name;
    if (InputBoxHelp(deskTop_, "Save entry to file", "Filename to save : ", name, 80,
                     hcNoContext) == cmCancel ||
        name.empty())
        return;
    // Nothing to replace there: a directory is never overwritten.
    if (platform::isDirectory(name)) {
        MessageBoxHelp(deskTop_, "%s",
                       {shortenPath(name, kDirectoryNameWidth) + std::string(kIsADirectory)},
                       mfError | mfOKButton, hcNoContext);
        return;
    }
    // Any entry of that name is asked about, a link too (dangling or not).
    if (platform::nameExists(name) &&
        MessageBoxHelp(deskTop_, "File exists. Overwrite ?", {},
                       mfWarning | mfOKButton | mfCancelButton, hcNoContext) != cmOK)
        return;
    const std::string target = platform::resolveExisting(name);
    std::string content;
    if (Lines != nullptr)
        for (const std::string& line : *Lines)
            content.append(line).append("\r\n");
    // The old file stays until the new content is complete.
    if (!platform::replaceFile(target, content)) {
        const int error = errno;
        MessageBoxHelp(deskTop_, "Error creating file!\n%s", {failureLine(name, error)},
                       mfError | mfOKButton, hcNoContext);
        return;
    }
    MessageBoxFitHelp(deskTop_, "Saved as %s", {absoluteName(target)}, mfInformation | mfOKButton,
                      hcNoContext);
}

// --- TEntryDialog --------------------------------------------------------------------------

std::string entryTitle(const TLogEntry& entry) {
    std::string title(kindWindowTag(entry.Kind));
    title += ' ';
    title += entry.Date.view();
    title += ' ';
    title += entry.Time.view();
    title += ' ';
    title += entry.Name.view();
    title += ' ';
    return title;
}

std::unique_ptr<TEntryDialog> TEntryDialog::Create(const TRect& bounds, const TLogEntry* entry,
                                                   const std::string& fileName, TDeskTop& deskTop) {
    if (entry == nullptr) return nullptr;
    return std::make_unique<TEntryDialog>(bounds, *entry, fileName, deskTop);
}

TEntryDialog::TEntryDialog(const TRect& bounds, const TLogEntry& entry, const std::string& fileName,
                           TDeskTop& deskTop)
    : TExtDialog(bounds, entryTitle(entry)) {
    options |= ofCentered;
    helpCtx = kEntryHelpCtx;
    TRect inner = getExtent();
    inner.grow(-1, -1);
    TScrollBar* h = standardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = standardScrollBar(sbVertical | sbHandleKeyboard);
    view = insert(std::make_unique<TEntryView>(inner, h, v, entry, fileName, deskTop));
}

void TEntryDialog::handleEvent(TEvent& event) {
    TExtDialog::handleEvent(event);
}

// --- ShowLogs ------------------------------------------------------------------------------

std::unique_ptr<TDialog> makeLogListDialog(int screenHeight, const TLogEntryCollection* entries,
                                           int lastSelection, TLogListBox** listOut) {
    // Below this the buttons would run into the frame: a tinier screen clips the dialog.
    constexpr int kLeastHeight = 9;
    const int h = std::max(screenHeight, kLeastHeight);
    auto dialog =
        std::make_unique<TDialog>(rect(9, 1, 70, h - 3), "MCMAIL and RA2 logfiles at a glance ;)");
    dialog->options |= ofCentered;
    dialog->helpCtx = kListHelpCtx;
    dialog->insert(std::make_unique<uisupport::TBox>(rect(4, 2, 58, h - 8), 0));
    auto* bar = dialog->insert(std::make_unique<TScrollBar>(rect(56, 3, 57, h - 9)));
    auto* list =
        dialog->insert(std::make_unique<TLogListBox>(rect(5, 3, 56, h - 9), 1, bar, entries));
    list->focusItemNum(lastSelection);
    dialog->insert(std::make_unique<TButton>(rect(8, h - 8, 28, h - 5), "~V~iew", cmOK, bfDefault));
    dialog->insert(
        std::make_unique<TButton>(rect(35, h - 8, 55, h - 5), "ESC", cmCancel, bfNormal));
    list->select();
    if (listOut != nullptr) *listOut = list;
    return dialog;
}

void ShowLogs(ShowLogsContext& c) {
    const std::string activity = "Viewing logfiles";
    setActivity(c.app, &activity);

    if (c.entries == nullptr || c.reRead) {
        // With a memory the collection it filled is brought up to date.
        if (c.entries == nullptr || c.memory == nullptr)
            c.entries = std::make_unique<TLogEntryCollection>();
        UiObserver observer(c.deskTop, c.noErr);
        analyzeLogs(c.mcMail, c.ra, c.maxNodes, c.today, *c.entries, &observer, c.memory);
    }

    TLogListBox* list = nullptr;
    std::unique_ptr<TDialog> dialog =
        makeLogListDialog(c.screenHeight, c.entries.get(), c.lastSelection, &list);
    list->enableFind(c.deskTop, c.findText);
    const uint16_t result = c.deskTop.execView(dialog);
    if (result == cmOK && !c.entries->empty()) {
        c.lastSelection = list->focused;
        const TLogEntry& entry = c.entries->at(static_cast<size_t>(list->focused));
        TRect bounds = c.deskTop.getExtent();
        bounds.grow(-1, -1);
        dialog.reset();
        const auto& name = logName(c, entry.FileIndex);
        std::unique_ptr<TEntryDialog> view =
            TEntryDialog::Create(bounds, &entry, name.value_or(std::string()), c.deskTop);
        if (view != nullptr) c.deskTop.execView(view);
        view.reset();
        c.deskTop.putEvent(TEvent::command(evCommand, uisupport::cmShowLogs));
    }
    dialog.reset();
    setActivity(c.app, nullptr);
}

}  // namespace logs
