/*
 * At the end item in the step's direction the focus moves on; elsewhere the base class moves the
 * selection.
 */
#include "uisupport/extradiobuttons.h"

#include "uisupport/extdialog.h"

namespace uisupport {

void TExtRadioButtons::moveSelection(int step) {
    if ((state & tv::sfSelected) &&
        ((step < 0 && sel == firstEnabled()) || (step > 0 && sel == lastEnabled()))) {
        focusNeighbour(*this, step > 0);
        return;
    }
    tv::TRadioButtons::moveSelection(step);
}

}  // namespace uisupport
