/*
 * Shows a help page in a modal dialog as high as the desktop and at most kWidest columns wide. The
 * page is turned into lines wrapped to the text area, and a scrolling view linked to a scroll bar
 * displays them. showHelp returns when the window is closed.
 */
#include "uisupport/helpwindow.h"

#include <algorithm>
#include <memory>

#include "tv/controls/scrollbar.h"
#include "tv/core/keys.h"
#include "uisupport/extdialog.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/scrolltext.h"

namespace uisupport {

using namespace tv;

namespace {
constexpr int kWidest = 78;
}  // namespace

const HelpPage& helpWindowPage() {
    static const HelpPage page{
        hcHelpWindow,
        hcHelpWindow,
        "Help",
        "The help of the window or dialog that was in front when F1 was pressed.",
        {
            {"Up, Down, PgUp, PgDn", "Scroll the text; the mouse wheel does too."},
            {"Ctrl+PgUp, Ctrl+PgDn", "The beginning and the end of the text."},
            {"Esc, right click", "Close the help.", "Close", kbEsc, 0, "Esc"},
            exitKey(false),
        },
        {}};
    return page;
}

void showHelp(TDeskTop& deskTop, const HelpPage& page) {
    TRect bounds = deskTop.getExtent();
    const int width = std::min(bounds.width(), kWidest);
    // Centred: on 100 columns the window goes from 11 to 89.
    bounds.a.x = std::max(0, (bounds.width() - width) / 2);
    bounds.b.x = bounds.a.x + width;
    auto dialog = std::make_unique<TExtDialog>(bounds, "Help: " + page.title);
    dialog->helpCtx = hcHelpWindow;
    // At width 78 the text takes columns 2 to 74 and the bar column 76. The maxima keep the area
    // from turning inside out on a tiny desktop.
    const TRect text(2, 1, std::max(2, width - 3), std::max(1, bounds.height() - 1));
    auto* bar =
        dialog->insert(std::make_unique<TScrollBar>(TRect(width - 2, 1, width - 1, text.b.y)));
    dialog->insert(
        std::make_unique<TScrollText>(text, helpLines(page, std::max(1, text.width())), bar));
    deskTop.execView(dialog);
}

}  // namespace uisupport
