#pragma once
// The keys of a window in one table: its help page (F1), its status line entries and
// its part of the manual page's KEYS section (manualkeys.h) are all drawn from it, so they cannot
// tell different stories.

#include <cstdint>
#include <string>
#include <vector>

#include "tv/menus/statusline.h"

namespace uisupport {

// One key (or several that do the same, "Up, Down", or a mouse action) and what it does.
struct KeyAction {
    std::string keys{};  // as the manual and the help name them: "Ctrl+S", "Esc, right click"
    std::string description{};  // plain text, sentences; "..." quotes a text of the program
    std::string label{};        // the status line's word for it; empty: not on the status line
    uint16_t keyCode = 0;       // the key the status line binds (with command)
    uint16_t command = 0;       // what the key raises there; 0: the window takes the key itself
    std::string shortKeys{};    // the status line's shorter form ("^S"); empty: keys
    bool keep = false;          // stays on a status line too narrow for all
};

// The help page of a window or dialog, and its section of the manual.
struct HelpPage {
    uint16_t minCtx = 0;  // the help contexts it serves
    uint16_t maxCtx = 0;
    std::string title{};  // "List of calls": the help window's title and the manual's section
    std::string shows{};  // what the window shows
    std::vector<KeyAction> keys{};
    std::string sources{};  // where its data comes from, file names
};

// F1 on every page, kept on every status line.
KeyAction helpKey();
// Alt+X on every page; shown on the status line with shown, else only bound.
KeyAction exitKey(bool shown);

// F3 and Ctrl+F3, which every status line names first; where the window is modal
// (actHere false) they say that they act on the desktop only.
std::vector<KeyAction> logKeys(bool actHere);

// The page's status line: its labelled keys in order, and the bindings without a label.
tv::TStatusDef statusDef(const HelpPage& page);

// The help window's text for a width: what it shows, the keys with their descriptions
// wrapped beside them, the data it comes from and where the manual is.
std::vector<std::string> helpLines(const HelpPage& page, int width);

}  // namespace uisupport
