/*
 * Builds the key and help tables of the three call views, one function per view. Each table pairs
 * the keys with their explanation and, where a row has them, a label, key code and command. The
 * texts describe behaviour implemented in the views, so a change there needs the matching row
 * changed here. Two of the pages end with the same sentence about where the logs come from.
 */
#include "logs/logkeys.h"

#include "tv/core/keys.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"

namespace logs {

using uisupport::HelpPage;

namespace {
// Completes a sentence on two pages, after "The calls come from " and after "last byte: ", which
// is why it starts in lower case and ends with the full stop. It is a plain pointer, so the text
// before it has to be a std::string for the + to compile.
constexpr const char* kLogSources =
    "the McMail and RemoteAccess logs of lines 1 to MAXNODES, named by MCMLOG and RALOG in "
    "LOGLENS.CFG, and the binkd logs that BINKDLOG names (patterns, rotated and compressed "
    "logs too).";
}  // namespace

// The status line keeps its "Enter View Log" item, which binds F2 to cmSaveEntry; no one
// answers that in the list: Enter belongs to the View button.
const HelpPage& callListPage() {
    // Made on the first call and kept until the program ends, so callers may hold the reference.
    // TLogListBox and TLogListDialog test for Ctrl+F, Ctrl+L, Ctrl+T and F4 themselves as well as
    // for the commands of these rows, so a key changed here must change there too. For Ctrl+F3 the
    // dialog knows only cmReReadLogs, not the key. The quoted title parts "following" and "N of M
    // calls" are put together by callListTitle, and "about a second" is kLookIntervalMs.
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
             "Find", tv::ctrlKeyOf('F'), uisupport::cmFindCall, "^F"},
            {"Ctrl+T",
             "Switches following the logs on and off (FOLLOWLOGS in LOGLENS.CFG makes it the "
             "default): the calls the logs gain appear within about a second in their place in "
             "time; the focus stays on its call, and on the last row it follows the newest. A "
             "log replaced or cut is read again whole. The title says \"following\".",
             "Follow", tv::ctrlKeyOf('T'), uisupport::cmFollowCalls, "^T"},
            {"F4",
             "Asks which calls to show (text in the row, lines, kinds, a range of days); the "
             "title then says \"N of M calls\", and find and following keep to them.",
             "Filter", tv::kbF4, uisupport::cmFilterCalls},
            {"Ctrl+L",
             "Finds the next call with the same text (asks first when no text was given yet). "
             "\"Not found.\" leaves the focus where it was.",
             "Find next", tv::ctrlKeyOf('L'), uisupport::cmFindNextCall, "^L"},
            {"Ctrl+F3",
             "Reads the logs again in place: the list stays open, on the same call; of a log "
             "that only grew since, only what was added is read.",
             "Reread", tv::kbCtrlF3, uisupport::cmReReadLogs, "^F3"},
            {"Up, Down, PgUp, PgDn", "Move in the list."},
            {"Home, End", "The first and the last call."},
            {"Ctrl+PgUp, Ctrl+PgDn", "The first and the last call."},
            {"Esc", "Closes the list."},
            uisupport::exitKey(false),
        },
        std::string("The calls come from ") + kLogSources};
    return page;
}

const HelpPage& callFilterPage() {
    static const HelpPage page{
        uisupport::hcCallFilter,
        uisupport::hcCallFilter,
        "Filter the calls",
        "Which calls the list shows: a text found anywhere in the call's row, in any case; the "
        "lines (\"1 3-5\", empty: all); the kinds; the first and the last day (\"17 Jun 97\", "
        "also \"17.6.1997\" or \"17-Jun-1997\"). A field that cannot be read is named in an "
        "error box and the dialog stays open.",
        {
            {"Enter", "Shows only the calls that pass.", "OK", tv::kbEnter},
            {"Alt+C", "Clears the filter: every call again, the focus on the same call.", "Clear",
             tv::kbAltC, uisupport::cmClearFilter},
            {"Esc", "Leaves the filter as it was.", "Cancel", tv::kbEsc},
            uisupport::helpKey(),
            {"Tab, Shift+Tab", "The next and the previous field."},
            {"Space", "In the kinds, switches the kind in focus."},
            uisupport::exitKey(false),
        },
        "The list of calls (F3)."};
    return page;
}

// F2 carries cmSaveEntry here as it does on the list's page, so the same key and command mean
// saving only while a call's lines are open. The note on the log sources is shared with
// callListPage; an edit to kLogSources shows on both.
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
