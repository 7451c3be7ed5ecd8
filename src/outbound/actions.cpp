/*
 * Carries out a change of flavour or of address for one list entry. Both public functions ask
 * their question, turn the answer into an EntryMove plan and hand it to carryOut. That one runs
 * performMove, again if a target turned up meanwhile, with ShownProgress as its callback. The
 * result is true only for Result::gone. A quit request is looked at after each dialog, so an
 * answer given during shutdown moves nothing.
 */
#include "outbound/actions.h"

#include <functional>
#include <memory>
#include <string>

#include "outbound/entrymove.h"
#include "outbound/nodrecord.h"
#include "outbound/polldialog.h"
#include "tv/core/constants.h"
#include "uisupport/messagebox.h"
#include "uisupport/progress.h"

namespace outbound {

namespace {

// The position in kFlavours, or -1 for a letter not in it; since a choice is never negative, any
// flavour then counts as a change.
int flavourIndex(char letter) {
    const size_t at = kFlavours.find(letter);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void showOutcome(tv::TDeskTop& deskTop, const ActionOutcome& done) {
    using namespace uisupport;
    // An empty message means there is nothing to tell, so no box appears.
    if (done.message.empty()) return;
    const bool warning =
        done.result == ActionOutcome::Result::busy || done.result == ActionOutcome::Result::refused;
    // The message goes in as an argument, not as the format, so a percent sign in a file name
    // stays text.
    MessageBoxHelp(deskTop, "\x03%s", {done.message},
                   static_cast<uint16_t>((warning ? mfWarning : mfError) | mfOKButton),
                   tv::hcNoContext);
}

// A move that takes longer than a second shows how far it has come; Esc there
// cancels it.
class ShownProgress {
  public:
    static constexpr uint32_t kShowAfterMs = 1000;
    static constexpr uint32_t kLookIntervalMs = uisupport::TProgressWindow::kRedrawIntervalMs;

    // The clock starts here, so the delay counts from just before performMove is called.
    ShownProgress(tv::TProgram& program, std::string title)
        : program_(program), title_(std::move(title)), start_(program.backend().nowMs()) {}
    // The desktop holds the window; removing it here takes it away before showOutcome opens its
    // box.
    ~ShownProgress() {
        if (window_ != nullptr) program_.deskTop()->remove(window_);
    }
    ShownProgress(const ShownProgress&) = delete;
    ShownProgress& operator=(const ShownProgress&) = delete;

    // False to cancel.
    bool operator()(int64_t written, int64_t total) {
        const uint32_t now = program_.backend().nowMs();
        if (window_ == nullptr) {
            // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFF00 to 0x100 is 512
            // ms. Until the window exists, only a quit request cancels.
            if (now - start_ < kShowAfterMs) return !program_.quitRequested();
            window_ = program_.deskTop()->insert(
                std::make_unique<uisupport::TProgressWindow>(title_, total));
        }
        window_->SetProgress(written);
        // Between looks the move simply goes on; looked_ makes the first call with a window look
        // at once, whatever lastLook_ holds.
        if (looked_ && now - lastLook_ < kLookIntervalMs) return true;
        looked_ = true;
        lastLook_ = now;
        return !window_->escapePressed();
    }

  private:
    tv::TProgram& program_;
    std::string title_;
    uint32_t start_;
    uint32_t lastLook_ = 0;
    bool looked_ = false;
    uisupport::TProgressWindow* window_ = nullptr;
};

// Asks before merging into an existing flow file, carries the move out and says
// what went wrong. True when e's file is gone from the list.
bool carryOut(tv::TProgram& program, EntryMove move, TOutboundEntry& e) {
    bool agreed = false;
    for (;;) {
        if (move.asksMerge && move.targetExists && !agreed) {
            if (program.quitRequested()) return false;
            if (uisupport::MessageBoxHelp(
                    *program.deskTop(), "\x03Merge bundles ?", {},
                    uisupport::mfWarning | uisupport::mfOKButton | uisupport::mfCancelButton,
                    tv::hcNoContext) != tv::cmOK ||
                program.quitRequested())
                return false;
            agreed = true;
        }
        ActionOutcome done;
        {
            ShownProgress progress(program, "Moving " + e.Name);
            // std::ref is needed because ShownProgress cannot be copied.
            done = performMove(move, e, agreed, std::ref(progress));
        }
        // Once agreed, a target that appears needs no second question.
        if (done.result == ActionOutcome::Result::targetAppeared) {
            // The next pass asks about the merge if the plan wants that and the user has not yet
            // agreed.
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
    // Only a packet needs a password, here that of its present address.
    const std::string password =
        e.IsPacket ? NodPassword(sources.mcMailTmpDir, sources.driveMap, e.Address) : "";
    return carryOut(program, planFlavourChange(site, e, chosen, password), e);
}

bool ReaddressEntry(tv::TProgram& program, const OutboundSite& site, TNodeInput& nodeInput,
                    TOutboundEntry& e) {
    if (e.isNavigation() || IsMarkerFile(e)) return false;
    NodeAddress b;
    if (!nodeInput.NodeInputDialog(program, b) || program.quitRequested()) return false;
    const NodeSources& sources = nodeInput.sources();
    // The packet's password must be that of the new address b, not of e.Address.
    const std::string password =
        e.IsPacket ? NodPassword(sources.mcMailTmpDir, sources.driveMap, b) : "";
    return carryOut(program, planReaddress(site, e, b, password), e);
}

}  // namespace outbound
