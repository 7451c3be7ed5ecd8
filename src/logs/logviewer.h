#pragma once
// The log viewer: one call's lines (TEntryDialog with a TEntryView), saving them, and
// ShowLogs that runs it all over the list of calls (loglist.h).

#include <memory>
#include <string>

#include "logs/analysis.h"
#include "logs/logentrycollection.h"
#include "logs/loglist.h"
#include "tv/controls/scroller.h"
#include "tv/text/collection.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"
#include "uisupport/extdialog.h"

namespace logs {

// The lines of a log kept in the order they were read.
class TLineCollection : public tv::TCollection<std::string> {};

class TEntryView : public tv::TScroller {
  public:
    // Reads the entry's lines of the file as its format gives them (an empty name:
    // nothing); a file that cannot be opened gives an error box on the desktop and an
    // empty view.
    TEntryView(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
               const TLogEntry& entry, const std::string& fileName, tv::TDeskTop& deskTop);

    void draw() override;
    // F2 and cmSaveEntry save the lines.
    void handleEvent(tv::TEvent& event) override;
    // Asks for a file name and writes the lines to it, each ended by CR LF.
    void SaveEntry();

    std::unique_ptr<TLineCollection> Lines;  // null when the file could not be read

  private:
    tv::TDeskTop& deskTop_;
};

class TEntryDialog : public uisupport::TExtDialog {
  public:
    // Nothing when entry is null.
    static std::unique_ptr<TEntryDialog> Create(const tv::TRect& bounds, const TLogEntry* entry,
                                                const std::string& fileName, tv::TDeskTop& deskTop);
    TEntryDialog(const tv::TRect& bounds, const TLogEntry& entry, const std::string& fileName,
                 tv::TDeskTop& deskTop);

    TEntryView* view = nullptr;
};

// "[MailIn] 17 Jun 97 10:00:20 Hans Mustermann ".
std::string entryTitle(const TLogEntry& entry);

// What ShowLogs works on; everything but the desktop and the texts belongs to the caller.
struct ShowLogsContext {
    tv::TDeskTop& deskTop;
    // Receives the cmSetActivity broadcasts (infoPtr: a std::string* valid during the
    // call, nullptr for "no activity"); may be null.
    tv::TView* app = nullptr;
    std::unique_ptr<TLogEntryCollection>& entries;  // analysed when null
    int& lastSelection;
    const FormatLogNames& logNames;  // as configured, see analysis.h
    int maxNodes = kMaxLogNodes;
    bool noErr = false;  // /NOERR: no box for missing or empty logs
    int screenHeight = 25;
    platform::LocalDateTime today;  // dated-form calls take their year from it
    std::string& findText;          // the list's last text to find, kept between rounds
    // What the analyses keep of the logs, so that re-reading reads only what was
    // appended; may be null (every analysis reads the logs whole).
    AnalysisMemory* memory = nullptr;
    bool reRead = false;  // analyse the logs again (Ctrl+F3)
    // The files the entries came from (logFilesNow of logNames at each analysis), kept by
    // the caller beside the entries; null: logNames names the files.
    FormatLogNames* logFiles = nullptr;
};

// Analyses the logs unless that happened (or again when asked to), shows the list and the chosen
// entry; after an entry it queues cmShowLogs so the list comes back on it.
void ShowLogs(ShowLogsContext& context);

}  // namespace logs
