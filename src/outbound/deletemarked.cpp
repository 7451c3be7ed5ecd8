#include "outbound/deletemarked.h"

#include "tv/constants.h"
#include "uisupport/messagebox.h"

namespace outbound {

void DeleteMarked(tv::TProgram& program, TOutboundDir& list, bool showNone) {
    tv::TDeskTop& deskTop = *program.deskTop();
    using namespace uisupport;
    // 0x03 centres the text in the box.
    if (!hasMarked(list)) {
        if (showNone)
            MessageBoxHelp(deskTop, "\x03No file marked !", {}, mfWarning | mfOKButton,
                           tv::hcNoContext);
        return;
    }
    if (MessageBoxHelp(deskTop,
                       "\x03"
                       "Delete all marked files ?",
                       {}, mfWarning | mfOKButton | mfCancelButton, tv::hcNoContext) != tv::cmOK)
        return;
    deleteMarkedEntries(list);
}

}  // namespace outbound
