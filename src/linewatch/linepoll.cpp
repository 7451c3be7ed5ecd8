/*
 * Leads from a line to a new flow file: the node is asked for first, then the flavour, and the
 * choice becomes the file's extension; giving up at either step creates nothing.
 */
#include "linewatch/linepoll.h"

#include <array>

#include "outbound/polldialog.h"
#include "outbound/pollfile.h"
#include "uisupport/messagebox.h"

namespace linewatch {

std::string pollExtension(int32_t flavour, int32_t line) {
    // The flavour is the index, so the order must match the dialog's choices: 0 gives ILO, 5 gives
    // PLO.
    static constexpr std::array<const char*, 6> kExtensions = {"ILO", "CLO", "DLO",
                                                               "FLO", "HLO", "PLO"};
    if (flavour == outbound::kTaskPollIndex)
        return "P" + outbound::hexText(static_cast<uint32_t>(line), 2);
    if (flavour < 0 || flavour >= static_cast<int32_t>(kExtensions.size())) return {};
    return kExtensions[static_cast<size_t>(flavour)];
}

void PollFromLine(tv::TProgram& program, const LinePoll& poll, int32_t line) {
    outbound::NodeAddress a;
    if (!poll.nodeInput.NodeInputDialog(program, a)) return;
    // A copy for the dialog to work on; the extension uses its value afterwards, not line.
    int32_t mailerLine = line;
    const int32_t flavour = outbound::RunPollNodeDialog(*program.deskTop(), true, 0, mailerLine);
    const std::string extension = pollExtension(flavour, mailerLine);
    if (extension.empty()) return;
    uisupport::FailureBox(*program.deskTop(), outbound::makePollFile(poll.outbound, a, extension));
}

}  // namespace linewatch
