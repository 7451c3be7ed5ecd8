#include "outbound/deletemarked.h"

#include <vector>

#include "outbound/busyflags.h"
#include "tv/core/constants.h"
#include "uisupport/messagebox.h"

namespace outbound {

void DeleteMarked(tv::TProgram& program, TOutboundDir& list, bool showNone) {
    using namespace uisupport;
    // At shutdown nothing is asked, so nothing may be deleted.
    if (program.quitRequested()) return;
    tv::TDeskTop& deskTop = *program.deskTop();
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
                       {}, mfWarning | mfOKButton | mfCancelButton, tv::hcNoContext) != tv::cmOK ||
        program.quitRequested())
        return;
    // A flag or marker the user deletes is no mail: it takes no flag of its own.
    std::vector<FlagPlace> places;
    for (const TOutboundEntry& e : list)
        if (e.Marked && !IsMarkerFile(e)) places.push_back({e.Address, e.Dir});
    FlagResult taken;
    size_t left = 0;
    {
        BusyFlags flags(list.site());
        taken = flags.take(places);
        if (taken.status == FlagResult::Status::taken) left = deleteMarkedEntries(list);
    }  // the flags go before any box is shown
    if (taken.status != FlagResult::Status::taken) {
        MessageBoxHelp(
            deskTop, "\x03%s", {taken.message},
            static_cast<uint16_t>((taken.status == FlagResult::Status::busy ? mfWarning : mfError) |
                                  mfOKButton),
            tv::hcNoContext);
    } else if (left > 0) {
        MessageBoxHelp(deskTop,
                       left == 1 ? "\x03One marked file was left: it changed or cannot be deleted"
                                 : "\x03%d marked files were left: they changed or cannot be "
                                   "deleted",
                       {static_cast<int32_t>(left)}, mfWarning | mfOKButton, tv::hcNoContext);
    }
}

}  // namespace outbound
