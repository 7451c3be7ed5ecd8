/*
 * Turns Esc and Enter into posted events and ends a modal run when one of four answer commands
 * arrives. TWindow sees each event first, so only what it left uncleared is handled here; the
 * cmCancel posted for Esc comes back later as a command and then ends the run.
 */
#include "tv/windows/dialog.h"

#include "tv/core/keys.h"
#include "tv/core/palettes.h"

namespace tv {

TDialog::TDialog(const TRect& bounds, std::string aTitle)
    : TWindow(bounds, std::move(aTitle), wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = TWindowPalette::gray;
}

const TPalette* TDialog::getPalette() const {
    return &cpDialog();
}

void TDialog::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            putEvent(TEvent::command(evCommand, cmCancel));
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            putEvent(TEvent::command(evBroadcast, cmDefault));
            clearEvent(event);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
            case cmOK:
            case cmCancel:
            case cmYes:
            case cmNo:
                // Outside a modal run the command stays uncleared, for other views to answer.
                if (state & sfModal) {
                    endModal(event.message.command);
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    }
}

bool TDialog::valid(uint16_t command) {
    // Cancelling skips the base check, so a refusal there cannot block it.
    return command == cmCancel || TWindow::valid(command);
}

}  // namespace tv
