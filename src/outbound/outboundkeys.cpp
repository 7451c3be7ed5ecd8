/*
 * Builds the help pages, key tables with their explanations, for the two lists of the Outbound
 * Manager and for the Poll Node dialog. Both list pages go through one helper, which puts the
 * common keys around those a list adds for itself; the dialog's page is put together in its own
 * function without the list keys. A page is made on the first call, kept in a function-local
 * static and handed out by reference, so callers share one constant copy.
 */
#include "outbound/outboundkeys.h"

#include "tv/core/keys.h"
#include "uisupport/helpcontexts.h"

namespace outbound {

using uisupport::HelpPage;
using uisupport::KeyAction;

namespace {

// The closing text of both list pages. The adjacent literals join into one string, so a piece that
// ends in the middle of a sentence needs its own trailing space.
constexpr const char* kSources =
    "the zones' directories beside OUTBOUND (OUTBOUND.001 for zone 1 ..., MAINZONE directly "
    "in OUTBOUND) and their point directories; the nodes from the nodelist (V7NLDIR, V7NL) and "
    "MCMAIL.NOD in MCMTMP, the cost of a call from COSTTABLE.";

// The window is modal: the application's keys name the desktop's commands only.
HelpPage managerPage(uint16_t helpCtx, std::string title, std::string shows,
                     std::vector<KeyAction> own) {
    // The order of insertion is the order of the table: log keys, help key, the list's own keys,
    // moving, closing and last the exit key. A key meant for both lists belongs here, one for a
    // single list in that page's own table.
    std::vector<KeyAction> keys = uisupport::logKeys(false);
    keys.push_back(uisupport::helpKey());
    keys.insert(keys.end(), own.begin(), own.end());
    keys.push_back({"Up, Down, PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn", "Move in the list."});
    keys.push_back({"Home, End", "The first and the last row of the list."});
    // Unlike the two rows for moving, this one also carries a short label, a key code and the
    // key's short name after the explanation.
    keys.push_back(
        {"Esc, right click", "Close the Outbound Manager.", "Close", tv::kbEsc, 0, "Esc"});
    keys.push_back(uisupport::exitKey(false));
    // The first two fields both get the one context passed in, so a page made here belongs to
    // exactly that context. The local strings and the vector are moved, as nothing uses them
    // afterwards.
    return {helpCtx, helpCtx, std::move(title), std::move(shows), std::move(keys), kSources};
}

}  // namespace

// Enter is the one key that the zone list adds to the common table. The static is filled once,
// even if several threads make the first call together.
const HelpPage& zonesPage() {
    static const HelpPage page =
        managerPage(uisupport::hcOutboundManager, "Outbound Manager: zones",
                    "The zones of the outbound, \"Outbound 2\", \"Outbound 1\" ..., one a row.",
                    {{"Enter, Space", "Opens the zone (a double click does the same).", "Open",
                      tv::kbEnter, 0, "Enter"}});
    return page;
}

// The texts describe what TOutboundListBox::handleEvent does with the same keys, so a key added or
// changed there has to be changed here as well. The row for typing an address has no key code
// because it stands for a whole group of characters.
const HelpPage& filesPage() {
    static const HelpPage page = managerPage(
        uisupport::hcOutboundFiles, "Outbound Manager: files",
        "The files of the zone, its points' included: a * for a marked file, the node's "
        "address, the kind, the size and the date. The kinds are Pkt f (a packet of flavour f: "
        "I, C, D, N or H), Att f (a flow file), FReq (a file request), Poll and Pol:xx (a poll, "
        "a task poll of line xx), Busy (a busy flag), Try:xx, Overtr, Undial and Fail (the "
        "mailer's status markers). The size of a flow file is the size of the files it names.",
        {
            {"Enter, Space",
             "On a file: the node's entry in the nodelist (Node Info) with the cost of a call "
             "now; with MCMAIL.NOD's flags and password when it knows the node. On \"..\": back "
             "to the zones. A double click does the same.",
             "Info", tv::kbEnter, 0, "Enter"},
            {"Del", "Marks the file, or takes the mark off.", "Mark", tv::kbDel},
            {"Ctrl+Del",
             "Deletes the marked files after asking. A file is deleted only as it was listed "
             "(not changed since), and only while the program holds the busy flags of the nodes "
             "concerned; when one of them is busy, nothing is deleted. Leaving a zone with "
             "marked files asks the same question.",
             "Delete", tv::kbCtrlDel, 0, "^Del"},
            {"Alt+C",
             "Another flavour for a packet or a flow file (not for a file request), chosen in "
             "the Poll Node dialog. A flow file is merged into the node's flow file of that "
             "flavour, when there is one, after asking (\"Merge bundles ?\").",
             "Flavour", tv::kbAltC},
            {"Alt+R",
             "Another address for the file (not for busy flags and status markers): asks for "
             "the node and moves or merges the file into that node's files.",
             "Address", tv::kbAltR},
            {"Ctrl+Enter", "Runs PKTVIEWER on the file, then reads its size and date again.",
             "View", tv::kbCtrlEnter, 0, "^Enter"},
            {"0-9, :, /, .",
             "Typing the start of an address (2:240/5) goes to the first file of it. A key more "
             "than a second after the one before, or after another key, starts a new text; a "
             "text that no file's address begins with leaves the focus where it is."},
        });
    return page;
}

// A lambda that is called on the spot builds the page, so that several statements can run inside
// the one-time initialisation of the static.
const HelpPage& pollNodePage() {
    static const HelpPage page = [] {
        std::vector<KeyAction> keys = uisupport::logKeys(false);
        keys.push_back(uisupport::helpKey());
        const std::vector<KeyAction> own = {
            {"Enter", "OK: the flavour chosen.", "OK", tv::kbEnter},
            {"Esc", "Cancels: nothing is made or changed.", "Cancel", tv::kbEsc},
            {"Up, Down, Left, Right",
             "The next or the previous flavour; beyond the first or the last one, the next or "
             "the previous control, and from button to button."},
            {"Alt+I, Alt+C, Alt+D, Alt+N, Alt+H, Alt+P, Alt+T",
             "Immediate, Crash, Direct, Normal, Hold, Poll, Taskpoll. Poll and Taskpoll only "
             "for a poll (Alt+P in a line window), not for another flavour (Alt+C in the "
             "Outbound Manager)."},
            {"Alt+O",
             "The line field of a Taskpoll: the mailer's line that is to call, 0 to 255, also "
             "hexadecimal after $; a number outside says so and keeps the focus there."},
            {"Ctrl+Left, Ctrl+Right, Ctrl+Backspace",
             "In the line field: move by words, delete the word before the cursor."},
            {"Tab, Shift+Tab", "The next and the previous control."},
            {"Right click", "OK."},
            uisupport::exitKey(false),
        };
        // The rows are copied, since own is constant; keys is then moved into the finished page.
        keys.insert(keys.end(), own.begin(), own.end());
        // The closing text differs from kSources: it says where the poll or flow file is made, not
        // where a list was read from.
        return HelpPage{uisupport::hcPollNode,
                        uisupport::hcPollNode,
                        "Poll Node",
                        "The flavour of the poll or flow file to make, or of the file to change, "
                        "and for a Taskpoll the mailer's line that is to call.",
                        std::move(keys),
                        "the file is made in the node's directory of the outbound (OUTBOUND, "
                        "the zone's directory beside it, a point's directory below)."};
    }();
    return page;
}

}  // namespace outbound
