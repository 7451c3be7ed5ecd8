/*
 * Runs one round of the log viewer: analyse the logs when needed, show the list of calls, then
 * show the chosen call's lines in a second dialog. ShowLogs drives it on state the caller keeps in
 * ShowLogsContext, so the entries and the selection outlast a round. After a call was viewed it
 * queues cmShowLogs, and the next round can reuse the filled collection and open on the same call.
 * The lines themselves are not in the collection: TEntryView reads them from the log through the
 * entry's format into Lines, and both drawing and saving work from there.
 */
#include "logs/logviewer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "fileio/untypedfile.h"
#include "logs/dates.h"
#include "logs/logidentity.h"
#include "platform/filesystem.h"
#include "tv/controls/scrollbar.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/text/drawbuffer.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/messagebox.h"
#include "uisupport/progress.h"
#include "uisupport/shortpath.h"

namespace logs {

using namespace tv;

namespace {

// The text travels as the message's untyped pointer, hence the const_cast. A receiver must neither
// change nor keep it, as the string stays the caller's.
void setActivity(TView* app, const std::string* text) {
    if (app != nullptr)
        message(app, evBroadcast, uisupport::cmSetActivity, const_cast<std::string*>(text));
}

// Progress windows and the boxes for empty and unreadable logs of the analysis, called on
// this thread only.
class UiObserver : public AnalysisObserver {
  public:
    UiObserver(TDeskTop& deskTop, bool noErr) : deskTop_(deskTop), noErr_(noErr) {}
    // Takes down a progress window still open when the observer goes out of scope, so that none
    // stays behind on the desktop.
    ~UiObserver() override { endLog(); }

    void emptyLog(const std::string& fileName) override {
        logBox(fileName, "has a length of 0 bytes.");
    }
    void unreadableLog(const std::string& fileName, int error) override {
        logBox(fileName, std::strerror(error));
    }
    void beginLog(const std::string& title, int64_t size) override {
        // window_ can track one window only, so a log begun before the last one ended closes that
        // one first; otherwise nothing could remove it any more.
        endLog();
        window_ = deskTop_.insert(std::make_unique<uisupport::TProgressWindow>(title, size));
    }
    void progress(int64_t offset) override {
        if (window_ != nullptr) window_->SetProgress(offset);
    }
    void endLog() override {
        // beginLog and the destructor call this whether or not a window is open. Clearing window_
        // below keeps a second call from removing the same window again.
        if (window_ == nullptr) return;
        deskTop_.remove(window_);
        window_ = nullptr;
    }

  private:
    // Two centred lines: the log's name, shortened to fit its line, and what is wrong.
    void logBox(const std::string& fileName, const std::string& what) {
        // noErr silences these boxes only; the progress windows still appear.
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

constexpr std::string_view kIsADirectory = " is a directory";
// The suffix takes 15 columns; a name shortened to the rest shares one row with it.
constexpr size_t kDirectoryNameWidth = uisupport::kMessageBoxTextWidth - kIsADirectory.size();

// "<name>: <why>" for a box: in one row where the name, shortened, keeps enough of itself
// beside the reason; else the name fills a row and the reason wraps to the next.
std::string failureLine(const std::string& name, int error) {
    constexpr size_t kLeastNameWidth = 12;
    const std::string why = std::strerror(error);
    const size_t width = uisupport::kMessageBoxTextWidth;
    // The 2 is for ": ", and the comparison keeps the unsigned subtraction from wrapping when the
    // reason alone fills the row. Were the width 40, "Permission denied" (17) would leave 40 - 17
    // - 2 = 21 columns for the name. A reason of 27 would leave 11, below kLeastNameWidth, so the
    // name would get 39 columns and the colon the last one.
    const size_t besideWhy = width > why.size() + 2 ? width - why.size() - 2 : 0;
    const size_t nameWidth = besideWhy >= kLeastNameWidth ? besideWhy : width - 1;
    return uisupport::shortenPath(name, nameWidth) + ": " + why;
}

// The name made absolute, so that the sysop sees where the lines went; as typed when the
// current directory cannot be known.
std::string absoluteName(const std::string& name) {
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing, which allows the
    // fallback to the typed name.
    const std::filesystem::path path = std::filesystem::absolute(name, error);
    return error ? name : path.string();
}

// The file the entry's calls came from: of the last analysis's files.
std::string logName(const ShowLogsContext& c, int fileIndex) {
    // An entry's FileIndex counts in the lists that were analysed, so the kept lists go before the
    // configured names.
    const FormatLogNames& files = c.logFiles != nullptr ? *c.logFiles : c.logNames;
    const std::optional<LogIdentity> log = logIdentityOf(fileIndex);
    // An index that no longer fits the lists gives an empty name, for which TEntryView opens no
    // file and shows an empty view.
    if (!log.has_value() || log->format >= files.size() || log->place >= files[log->format].size())
        return {};
    return files[log->format][log->place].name;
}

}  // namespace

// --- TEntryView ----------------------------------------------------------------------------

TEntryView::TEntryView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                       const TLogEntry& entry, const std::string& fileName, TDeskTop& deskTop)
    : TScroller(bounds, hScrollBar, vScrollBar), deskTop_(deskTop) {
    growMode = gfGrowHiX | gfGrowHiY;
    // Returning here or after a failed open leaves Lines null, so draw and SaveEntry must test it
    // before use.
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
    // The format knows which of its log's lines are the entry's.
    const std::optional<LogIdentity> log = logIdentityOf(entry.FileIndex);
    // Without an identity Lines stays empty but not null, and both scroll limits become 0.
    if (log.has_value())
        logFormats()[log->format]->entryLines(file, entry, [&](std::string line) {
            // Measured before the move below, after which line's content is unspecified. The
            // longest line sets how far the view scrolls sideways.
            longest = std::max(longest, line.size());
            Lines->insert(std::make_unique<std::string>(std::move(line)));
        });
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
            // A line that ends left of the scrolled column leaves its row blank; substr would
            // throw for a start beyond the line's end. With delta.x 5 a line of 3 characters shows
            // nothing, one of 8 its last 3.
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
        // Cleared before SaveEntry opens its modal boxes, so that the key or command counts as
        // handled and no other view acts on it afterwards.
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
    // From here on the write goes to the name as found on disk, so the file just asked about is
    // the one replaced, and the success box names it too.
    const std::string target = platform::resolveExisting(name);
    std::string content;
    if (Lines != nullptr)
        for (const std::string& line : *Lines)
            content.append(line).append("\r\n");
    // The old file stays until the new content is complete.
    if (!platform::replaceFile(target, content)) {
        // Taken at once, because building the text and showing the box may change errno.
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
    // An IP session's outcome, as its mailer reported it.
    const std::string summary = sessionSummary(entry.Result, entry.Figures);
    // The first character of the summary is dropped because the title already ends in a space. The
    // test for empty is needed as well: substr(1) of an empty string throws.
    if (!summary.empty()) title += summary.substr(1) + ' ';
    return title;
}

std::unique_ptr<TEntryDialog> TEntryDialog::Create(const TRect& bounds, const TLogEntry* entry,
                                                   const std::string& fileName, TDeskTop& deskTop) {
    // A null entry gives no dialog, so a caller must test the result before running it.
    if (entry == nullptr) return nullptr;
    return std::make_unique<TEntryDialog>(bounds, *entry, fileName, deskTop);
}

TEntryDialog::TEntryDialog(const TRect& bounds, const TLogEntry& entry, const std::string& fileName,
                           TDeskTop& deskTop)
    : TExtDialog(bounds, entryTitle(entry)) {
    options |= ofCentered;
    helpCtx = uisupport::hcEntryDialog;
    TRect inner = getExtent();
    inner.grow(-1, -1);
    // The bars are made first because the view takes them at construction. The view lies one cell
    // inside the dialog, which keeps the frame and the bars on it uncovered.
    TScrollBar* h = standardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = standardScrollBar(sbVertical | sbHandleKeyboard);
    view = insert(std::make_unique<TEntryView>(inner, h, v, entry, fileName, deskTop));
}

// --- ShowLogs ------------------------------------------------------------------------------

void ShowLogs(ShowLogsContext& c) {
    const std::string activity = "Viewing logfiles";
    setActivity(c.app, &activity);

    // Entries from an earlier round are reused unless a re-read is asked for. Without a memory the
    // logs are read whole, so the analysis must then start from an empty collection.
    if (c.entries == nullptr || c.reRead) {
        // With a memory the collection it filled is brought up to date.
        if (c.entries == nullptr || c.memory == nullptr)
            c.entries = std::make_unique<TLogEntryCollection>();
        // Lives only to the end of this block, so its last progress window is gone before the list
        // opens.
        UiObserver observer(c.deskTop, c.noErr);
        FormatLogNames files = logFilesNow(c.logNames);
        analyzeLogs(files, c.maxNodes, c.today, *c.entries, &observer, c.memory);
        // Kept only after the analysis, together with the entries whose FileIndex refers to these
        // lists; logName looks them up there.
        if (c.logFiles != nullptr) *c.logFiles = std::move(files);
    }

    TLogListBox* list = nullptr;
    std::unique_ptr<TDialog> dialog =
        makeLogListDialog(c.screenHeight, c.entries.get(), c.lastSelection, &list);
    // The list works on the caller's string itself, so a text typed in this round is offered again
    // in the next.
    list->enableFind(c.deskTop, c.findText);
    const uint16_t result = c.deskTop.execView(dialog);
    // Any other result, or choosing in an empty list, ends the viewer: no cmShowLogs is queued.
    if (result == cmOK && !c.entries->empty()) {
        // No filter is enabled on this list, so the focused row is also the call's position in the
        // collection.
        c.lastSelection = list->focused;
        const TLogEntry& entry = c.entries->at(static_cast<size_t>(list->focused));
        TRect bounds = c.deskTop.getExtent();
        bounds.grow(-1, -1);
        // The list closes before the entry opens, and list dangles from here on. The entry
        // reference stays valid because c.entries owns it, not the dialog.
        dialog.reset();
        std::unique_ptr<TEntryDialog> view =
            TEntryDialog::Create(bounds, &entry, logName(c, entry.FileIndex), c.deskTop);
        if (view != nullptr) c.deskTop.execView(view);
        view.reset();
        // Queued rather than called, so this round returns first and rounds do not nest on the
        // stack.
        c.deskTop.putEvent(TEvent::command(evCommand, uisupport::cmShowLogs));
    }
    dialog.reset();
    setActivity(c.app, nullptr);
}

}  // namespace logs
