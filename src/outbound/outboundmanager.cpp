/*
 * Builds the modal window of the Outbound Manager and runs it. The list is owned by the dialog and
 * handed out only as a plain pointer, which the runner needs after the window closes to leave a
 * directory that is still open.
 */
#include "outbound/outboundmanager.h"

#include "outbound/outboundlistbox.h"
#include "tv/controls/label.h"
#include "tv/controls/scrollbar.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"
#include "uisupport/box.h"
#include "uisupport/helpcontexts.h"

namespace outbound {

using namespace tv;

std::unique_ptr<TDialog> makeOutboundManager(TProgram& program, const OutboundSite& site,
                                             TNodeInput& nodeInput, TOutboundListBox** listOut) {
    auto dialog = std::make_unique<uisupport::TExtDialog>(TRect(4, 1, 76, 22), "Outbound Manager");
    dialog->options |= ofCentered;
    dialog->helpCtx = uisupport::hcOutboundManager;
    dialog->insert(std::make_unique<uisupport::TBox>(TRect(3, 2, 54, 19), 0));
    // Inserted before the list, whose constructor takes the bar.
    auto* bar = dialog->insert(std::make_unique<TScrollBar>(TRect(52, 3, 53, 18)));
    auto* list = dialog->insert(
        std::make_unique<TOutboundListBox>(TRect(4, 3, 52, 18), bar, program, site, nodeInput));
    dialog->insert(std::make_unique<TLabel>(TRect(4, 2, 14, 3), "~O~utbound", list));
    dialog->insert(
        std::make_unique<uisupport::TExtButton>(TRect(55, 3, 70, 6), "ESC", cmCancel, bfNormal));
    // Comes after the inserts so that the list, not the button, has the focus at the start.
    list->select();
    if (listOut != nullptr) *listOut = list;
    return dialog;
}

void OpenOutboundManager(TProgram& program, const OutboundSite& site, TNodeInput& nodeInput) {
    TOutboundListBox* list = nullptr;
    std::unique_ptr<TDialog> dialog = makeOutboundManager(program, site, nodeInput, &list);
    program.deskTop()->execView(dialog);
    // Must run while dialog still exists, because list points into it.
    list->leaveDirectory();
}

}  // namespace outbound
