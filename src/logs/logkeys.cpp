#include "logs/logkeys.h"

#include "tv/core/keys.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"

namespace logs {

using uisupport::HelpPage;

namespace {
constexpr const char* kLogSources =
    "the McMail and RemoteAccess logs of lines 1 to MAXNODES, named by MCMLOG and RALOG in "
    "LOGLENS.CFG.";
}  // namespace

// The status line keeps its "Enter View Log" item, which binds F2 to cmSaveEntry; no one
// answers that in the list: Enter belongs to the View button.
const HelpPage& callListPage() {
    static const HelpPage page{
        uisupport::hcLogList,
        uisupport::hcLogList,
        "List of calls",
        "One line per call of all logs, in the order of time: kind (In, Out, BBS, ? when "
        "unknown), line, date, time and the name of the caller or the system.",
        {
            {"Enter, Space",
             "Open the call: its lines (the View button; a double click does the same).",
             "View Log", tv::kbF2, uisupport::cmSaveEntry, "Enter"},
            uisupport::helpKey(),
            {"Ctrl+F",
             "Asks for a text and moves to the next call below whose line shows it, in any case "
             "(umlauts too); after the last call it goes on from the top. An empty text keeps "
             "the last one.",
             "Find", tv::ctrlKeyOf('F'), uisupport::cmFindCall},
            {"Ctrl+L",
             "Finds the next call with the same text (asks first when no text was given yet). "
             "\"Not found.\" leaves the focus where it was.",
             "Find next", tv::ctrlKeyOf('L'), uisupport::cmFindNextCall},
            {"Ctrl+F3",
             "Reads the logs again in place: the list stays open, on the same call; of a log "
             "that only grew since, only what was added is read.",
             "Reread", tv::kbCtrlF3, uisupport::cmReReadLogs},
            {"Up, Down, PgUp, PgDn", "Move in the list."},
            {"Home, End", "The first and the last call."},
            {"Ctrl+PgUp, Ctrl+PgDn", "The first and the last call."},
            {"Esc", "Closes the list."},
            uisupport::exitKey(false),
        },
        std::string("The calls come from ") + kLogSources};
    return page;
}

const HelpPage& callLinesPage() {
    static const HelpPage page{
        uisupport::hcEntryDialog,
        uisupport::hcEntryDialog,
        "Lines of a call",
        "The lines the log holds of one call; the title names the kind, date, time and name of "
        "the call.",
        {
            {"F2",
             "Save the lines: asks for a file name (asking again before it replaces any existing "
             "name, a link too; a directory is refused) and writes the lines, each ended by CR "
             "LF; \"Saved as\" names the whole path. When the file cannot be written, \"Error "
             "creating file!\" names it and says why.",
             "SaveLog", tv::kbF2, uisupport::cmSaveEntry},
            uisupport::helpKey(),
            {"Up, Down, PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn", "Scroll up and down."},
            {"Left, Right, Ctrl+Left, Ctrl+Right, Home, End", "Scroll sideways."},
            {"Esc, right click", "Back to the list, on the same call."},
            uisupport::exitKey(false),
        },
        std::string("The lines are read again from the call's log, between the call's first and "
                    "last byte: ") +
            kLogSources};
    return page;
}

}  // namespace logs
