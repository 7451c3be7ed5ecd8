/*
 * Builds and runs the dialog that asks for a flavour and, for a poll, the mailer's line. The
 * controls are inserted in the order of the data record, radio buttons first and line field
 * second, and RunPollNodeDialog relies on it when it presets the record and reads it back.
 */
#include "outbound/polldialog.h"

#include "tv/controls/label.h"
#include "uisupport/box.h"
#include "uisupport/extdialog.h"
#include "uisupport/extinputline.h"
#include "uisupport/extradiobuttons.h"
#include "uisupport/helpcontexts.h"

namespace outbound {

using namespace tv;

namespace {
constexpr int32_t kLineLowest = 0;
// A task poll names its line in two hexadecimal digits: 256 would be "P00", line 0.
constexpr int32_t kLineHighest = 255;
}  // namespace

// The position in this list is the value the dialog returns, so kPollIndex and kTaskPollIndex must
// go on matching the last two items.
const std::vector<std::string>& PollFlavours() {
    static const std::vector<std::string> items = {
        "~I~mmidiate", "~C~rash", "~D~irect", "~N~ormal", "~H~old", "~P~oll", "~T~askpoll",
    };
    return items;
}

std::unique_ptr<TDialog> PollNodeDialog(bool showLine) {
    auto dialog = std::make_unique<uisupport::TExtDialog>(TRect(21, 6, 58, 17), "Poll Node");
    dialog->options |= ofCentered;
    dialog->insert(std::make_unique<uisupport::TBox>(TRect(2, 1, 19, 10), 0));
    auto* flavours = dialog->insert(
        std::make_unique<uisupport::TExtRadioButtons>(TRect(3, 2, 18, 9), PollFlavours()));
    // The two buttons are disabled, not left out, so the indices are the same in both forms of the
    // dialog.
    if (!showLine) {
        flavours->setEnabled(kPollIndex, false);
        flavours->setEnabled(kTaskPollIndex, false);
    }
    dialog->insert(
        std::make_unique<uisupport::TExtButton>(TRect(19, 2, 34, 5), "O~K~", cmOK, bfDefault));
    dialog->insert(
        std::make_unique<uisupport::TExtButton>(TRect(19, 5, 34, 8), "ESC", cmCancel, bfNormal));
    if (showLine) {
        auto* line = dialog->insert(std::make_unique<uisupport::TNumInputLine>(
            TRect(27, 8, 34, 9), 6, kLineLowest, kLineHighest, uisupport::nfHexDollar));
        dialog->insert(std::make_unique<TLabel>(TRect(19, 8, 27, 9), "\x10 N~o~de:", line));
    }
    flavours->select();
    return dialog;
}

int32_t RunPollNodeDialog(TDeskTop& deskTop, bool showLine, int32_t flavour, int32_t& line) {
    TDataRecord data = {flavour, line};
    if (uisupport::ExecDialog(deskTop, PollNodeDialog(showLine), &data, uisupport::hcPollNode) ==
        cmCancel)
        return -1;
    const auto* index = std::get_if<int32_t>(&data[0]);
    // An index outside the list is treated like a cancelled dialog.
    if (index == nullptr || *index < 0 || *index >= static_cast<int32_t>(PollFlavours().size()))
        return -1;
    // The caller's line changes only here; on the returns of -1 above it keeps its old value.
    if (showLine && data.size() > 1)
        if (const auto* entered = std::get_if<int32_t>(&data[1])) line = *entered;
    return *index;
}

}  // namespace outbound
