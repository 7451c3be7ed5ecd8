/*
 * Runs the two list actions from first question to last message box. Each action rules out entries
 * it does not handle, asks for the new flavour or address, looks up a password when the entry is a
 * packet, and turns the answers into an EntryMove. carryOut then asks about a merge where the plan
 * calls for it, calls performMove and shows the outcome. Its bool goes back to the list: after
 * true, e no longer stands for a file there.
 */
#include "outbound/actions.h"

#include "outbound/entrymove.h"
#include "outbound/nodrecord.h"
#include "outbound/polldialog.h"
#include "tv/constants.h"
#include "uisupport/messagebox.h"

namespace outbound {

namespace {

// A letter outside kFlavours gives -1, which equals no valid choice, so ChangeFlavour then goes on
// with whatever flavour is chosen.
int flavourIndex(char letter) {
    const size_t at = kFlavours.find(letter);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void showOutcome(tv::TDeskTop& deskTop, const ActionOutcome& done) {
    using namespace uisupport;
    // A move that went through without trouble has no message and shows no box.
    if (done.message.empty()) return;
    const bool warning =
        done.result == ActionOutcome::Result::busy || done.result == ActionOutcome::Result::refused;
    // The message is passed as an argument, not as the format, because it can contain paths with a
    // percent sign.
    MessageBoxHelp(deskTop, "\x03%s", {done.message},
                   static_cast<uint16_t>((warning ? mfWarning : mfError) | mfOKButton),
                   tv::hcNoContext);
}

// Asks before merging into an existing flow file, carries the move out and says
// what went wrong. True when e's file is gone from the list.
bool carryOut(tv::TProgram& program, EntryMove move, TOutboundEntry& e) {
    bool agreed = false;
    for (;;) {
        if (move.asksMerge && move.targetExists && !agreed) {
            // Quitting is tested before the box, so that none opens at shutdown, and after it, so
            // that an OK arriving with a quit moves nothing.
            if (program.quitRequested()) return false;
            if (uisupport::MessageBoxHelp(
                    *program.deskTop(), "\x03Merge bundles ?", {},
                    uisupport::mfWarning | uisupport::mfOKButton | uisupport::mfCancelButton,
                    tv::hcNoContext) != tv::cmOK ||
                program.quitRequested())
                return false;
            agreed = true;
        }
        const ActionOutcome done = performMove(move, e, agreed);
        // Once agreed, a target that appears needs no second question.
        if (done.result == ActionOutcome::Result::targetAppeared) {
            // move is this function's own copy, so it can be updated. The next pass now asks; once
            // agreed is set, performMove cannot report targetAppeared again, so it runs twice at
            // most.
            move.targetExists = true;
            continue;
        }
        showOutcome(*program.deskTop(), done);
        return done.result == ActionOutcome::Result::gone;
    }
}

}  // namespace

bool ChangeFlavour(tv::TProgram& program, const OutboundSite& site, const NodeSources& sources,
                   TOutboundEntry& e) {
    if (e.isNavigation() || e.Ext == ".REQ") return false;
    const int current = flavourIndex(DisplayFlavour(e));
    int32_t line = 0;
    const int32_t chosen = RunPollNodeDialog(*program.deskTop(), false, current, line);
    if (chosen < 0 || chosen == current || program.quitRequested()) return false;
    // The address stays the same here, so the password is the one for e.Address; ReaddressEntry
    // looks it up for the new address instead.
    const std::string password =
        e.IsPacket ? NodPassword(sources.mcMailTmpDir, sources.driveMap, e.Address) : "";
    return carryOut(program, planFlavourChange(site, e, chosen, password), e);
}

bool ReaddressEntry(tv::TProgram& program, const OutboundSite& site, TNodeInput& nodeInput,
                    TOutboundEntry& e) {
    // planReaddress has no move for these either; testing here spares the user a pointless address
    // dialog.
    if (e.isNavigation() || IsMarkerFile(e)) return false;
    NodeAddress b;
    if (!nodeInput.NodeInputDialog(program, b) || program.quitRequested()) return false;
    const NodeSources& sources = nodeInput.sources();
    const std::string password =
        e.IsPacket ? NodPassword(sources.mcMailTmpDir, sources.driveMap, b) : "";
    return carryOut(program, planReaddress(site, e, b, password), e);
}

}  // namespace outbound
