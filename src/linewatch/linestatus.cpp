/*
 * Builds the two pages that describe a line window's keys, one for each side the window can show.
 * Both go through linePage, which joins the shared leading rows, the page's own rows and the
 * shared closing rows in that order, so a key common to both pages is changed in one place. Each
 * page is built on the first call and kept, and callers get a reference to that one object.
 */
#include "linewatch/linestatus.h"

#include "tv/core/constants.h"
#include "tv/core/keys.h"
#include "uisupport/helpcontexts.h"

namespace linewatch {

using tv::ctrlKeyOf;
using uisupport::HelpPage;
using uisupport::KeyAction;

namespace {

// The application's items come first on a line view's status line, then F1.
std::vector<KeyAction> leadingKeys() {
    std::vector<KeyAction> keys = uisupport::logKeys(true);
    // The fields run: key as the help names it, description, short label, key code, command, and
    // the short form of the key. This row carries a command, cmNext, while the line views' own
    // rows have 0 there or leave it out.
    keys.push_back({"Tab", "The next window (Shift+Tab the previous one).", "Next", tv::kbTab,
                    tv::cmNext, "TAB"});
    keys.push_back(uisupport::helpKey());
    return keys;
}

// The rows that end both pages. The Esc row stops after its description, so it has neither a label
// nor a key code.
std::vector<KeyAction> closingKeys() {
    return {{"Esc, right click", "Close the window."}, uisupport::exitKey(false)};
}

// Takes its strings and rows by value, so that they can be moved into the page rather than copied
// again. The one help context fills both context fields.
HelpPage linePage(uint16_t helpCtx, std::string title, std::string shows,
                  std::vector<KeyAction> own, std::string sources) {
    std::vector<KeyAction> keys = leadingKeys();
    keys.insert(keys.end(), own.begin(), own.end());
    // The loop keeps the returned vector alive until it ends, and nothing else holds its rows, so
    // they can be moved out.
    for (KeyAction& key : closingKeys())
        keys.push_back(std::move(key));
    return {helpCtx,          helpCtx,         std::move(title),
            std::move(shows), std::move(keys), std::move(sources)};
}

}  // namespace

// ^S stands for Ctrl+S: at 80 columns the line holds three of them beside the
// application's own items. The line's own commands come first, then those for
// every line and the mailer's keys, which name several keys an item.
const HelpPage& mcMailViewPage() {
    static const HelpPage page = linePage(
        uisupport::hcMcMailView, "Line window: the mailer's side",
        "The mailer's side of line n: the mailer's screen of the line, \"<<SLEEPING>>\" while "
        "the line sleeps, or else the line's text in the mailer's interface file. While a "
        "caller is on the BBS on the line, the caller's page takes its place. The window "
        "refreshes itself (IDLEDELAY). Its keys Ctrl+S to Ctrl+H and S, N, B, I, O, M, W, L "
        "create an empty semaphore in SEMADIR for the mailer to act on; n is the window's "
        "line.",
        {
            {"Ctrl+S", "Scan: MCMSCAN.n.", "Scan", ctrlKeyOf('S'), 0, "^S"},
            {"Ctrl+N", "Net: MCMNET.n.", "Net", ctrlKeyOf('N'), 0, "^N"},
            {"Ctrl+K", "Kill: MCMKILL.n.", "Kill", ctrlKeyOf('K'), 0, "^K"},
            {"Ctrl+B", "Route: MCMROUTE.n.", "Route", ctrlKeyOf('B'), 0, "^B"},
            {"Ctrl+W", "WOH: MCMWOH.n.", "WOH", ctrlKeyOf('W'), 0, "^W"},
            {"Ctrl+X", "Exit: MCMEXTn.0.", "Exit", ctrlKeyOf('X'), 0, "^X"},
            {"Ctrl+H",
             "Wakes a sleeping line (deletes its MCMSLEEP.n) or holds an awake one (MCMHOLD.n).",
             "Hold/Wake", ctrlKeyOf('H'), 0, "^H"},
            {"Alt+P",
             "Poll: asks for a node, then in the Poll Node dialog for a flavour (Immediate, "
             "Crash, Direct, Normal, Hold, Poll, or Taskpoll with the mailer's line), and "
             "creates the flow file in the node's outbound directory. An existing flow file is "
             "kept as it is.",
             "Poll", tv::kbAltP},
            {"S, N, B", "MCMSCAN.ALL, MCMNET.ALL, MCMROUTE.ALL: the same for all lines.",
             "All lines", 0, 0, "S N B"},
            {"I, O, M, W, L",
             "The mailer's keys of the line: MCMKEYn.code with the character code of the "
             "lower-case letter in decimal (MCMKEY3.105 for I on line 3).",
             "Mailer keys", 0, 0, "I O M W L"},
            {"Click on a key's item", "Presses that key (an item that names one key)."},
        },
        "MCMAILn.SCR in MCMSCR (the mailer's screen), MCMSLEEP.n in SEMADIR (the sleep mark), "
        "MCMAIL.INT in MCM (the line's text); RABUSY.n in the BBS's semaphore directory says "
        "that a caller is on.");
    return page;
}

const HelpPage& raNodeViewPage() {
    static const HelpPage page = linePage(
        uisupport::hcRaNodeView, "Line window: a caller",
        "The status page of the caller on the BBS on line n, as the BBS keeps it. "
        "When the caller leaves, the window shows the mailer's side again.",
        {
            {"Ctrl+O",
             "Asks for an online message (75 characters at most) and sends it to the caller "
             "(NODEn.RA).",
             "Message", ctrlKeyOf('O'), 0, "^O"},
            {"Ctrl+X", "Makes the BBS on the line exit (RAXITn.0).", "Exit BBS", ctrlKeyOf('X'), 0,
             "^X"},
        },
        "RABUSY.n and USERDOES.n in the BBS's semaphore directory (from CONFIG.RA), the caller's "
        "record in USERON.BBS in RA.");
    return page;
}

}  // namespace linewatch
