/*
 * Builds the help page that serves the dialogs' shared help context, joining the common log and
 * help keys to the keys that dialogs handle themselves. The page is built on the first call and
 * kept, so callers share one object and may hold the reference.
 */
#include "uisupport/dialogpage.h"

#include "tv/core/constants.h"
#include "tv/core/keys.h"
#include "uisupport/helpcontexts.h"

namespace uisupport {

using namespace tv;

const HelpPage& dialogPage() {
    static const HelpPage page = [] {
        // With false, both log keys carry the note that they do nothing here.
        std::vector<KeyAction> keys = logKeys(false);
        keys.push_back(helpKey());
        // Rows appear in the help in this order. A short form such as "Tab" replaces the longer
        // key text in the status line only; the help shows the long one.
        const std::vector<KeyAction> own = {
            {"Esc", "Cancels the dialog.", "Cancel", kbEsc},
            {"Enter", "The default button.", "OK", kbEnter},
            {"Tab, Shift+Tab", "The next and the previous control.", "Next", kbTab, 0, "Tab"},
            {"Up, Down, Left, Right",
             "In a list of choices, the next or previous choice; in the Node Info and the Poll "
             "Node dialog also from button to button."},
            {"Space", "Presses the button in focus, or picks the choice in focus."},
            {"Alt+letter", "The control with that highlighted letter or digit."},
            {"Right click", "In message boxes, input boxes and most dialogs: OK."},
            {"Left, Right, Home, End", "In an input line: move the cursor."},
            {"Backspace, Del", "In an input line: delete a character, or the selected text."},
            {"Ins", "In an input line: switches between inserting and overwriting."},
            exitKey(false),
        };
        keys.insert(keys.end(), own.begin(), own.end());
        return HelpPage{hcDialog,
                        hcDialog,
                        "Dialogs",
                        "A box that asks or tells something: a message, a text to type, a node, "
                        "a flavour. Text pasted into the terminal goes into the input line in "
                        "focus only, its line ends dropped.",
                        std::move(keys),
                        {}};
    }();
    return page;
}

}  // namespace uisupport
