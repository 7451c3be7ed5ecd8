/*
 * Adds the program's mouse and arrow-key rules to dialogs and buttons, and runs dialogs modally.
 * ExecDialog checks the dialog, fills it from the record, runs it and reads the record back unless
 * it was cancelled.
 */
#include "uisupport/extdialog.h"

#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "uisupport/helpcontexts.h"

namespace uisupport {

using namespace tv;

uint16_t TExtDialog::getHelpCtx() {
    const uint16_t ctx = TDialog::getHelpCtx();
    return ctx == hcNoContext ? hcDialog : ctx;
}

void TExtDialog::handleEvent(TEvent& event) {
    if (event.what == evMouseDown && (event.mouse.buttons & mbRightButton)) {
        // Uses up the mouse events until the button is released. The event is then overwritten
        // with the command, which the base class handles below.
        while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        }
        event = TEvent::command(evCommand, cmOK);
    }
    TDialog::handleEvent(event);
}

void focusNeighbour(TView& view, bool forwards) {
    if (view.owner) view.owner->selectNext(forwards);
}

void TExtButton::handleEvent(TEvent& event) {
    if (event.what == evKeyDown && (state & sfSelected)) {
        switch (event.keyDown.keyCode) {
            case kbUp:
            case kbLeft:
                focusNeighbour(*this, false);
                clearEvent(event);
                return;
            case kbDown:
            case kbRight:
                focusNeighbour(*this, true);
                clearEvent(event);
                return;
            default:
                break;
        }
    }
    TButton::handleEvent(event);
}

uint16_t ExecDialog(TDeskTop& deskTop, std::unique_ptr<TDialog> dialog, TDataRecord* data,
                    uint16_t helpCtx) {
    if (!dialog) return cmCancel;
    dialog->helpCtx = helpCtx;
    // validView takes the dialog over and may return none, hence the second null test.
    if (TProgram* program = programOf(&deskTop)) dialog = program->validView(std::move(dialog));
    if (!dialog) return cmCancel;
    if (data) {
        size_t pos = 0;
        dialog->setData(*data, pos);
    }
    const uint16_t result = deskTop.execView(dialog);
    if (data && result != cmCancel) {
        // The controls append their values, so the old ones must go first. After a cancel the
        // caller's record stays as it was.
        data->clear();
        dialog->getData(*data);
    }
    return result;
}

}  // namespace uisupport
