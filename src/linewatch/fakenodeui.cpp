#include "linewatch/fakenodeui.h"

#include <algorithm>
#include <optional>
#include <string>

#include "uisupport/messagebox.h"

namespace linewatch {

namespace {
constexpr uint16_t kInfoOk = uisupport::mfInformation | uisupport::mfOKButton;
constexpr int kMessageBoxWidth = 80;
constexpr int kMessageBoxFrameRows = 7;  // rows of the box besides the message lines
}  // namespace

void ToggleFakeLogon(FakeNode& node, tv::TDeskTop& deskTop) {
    if (node.node() == 0) return;
    std::string word;
    if (!node.fakedLogon()) {
        // The BBS cannot see a logon whose files could not be made: say so instead.
        const std::string failure = node.FakeLogOn();
        if (!failure.empty()) {
            uisupport::FailureBox(deskTop, failure);
            return;
        }
        word = "on";
    } else {
        node.FakeLogOff();
        word = "off";
    }
    // 0x03 centres the line in the box.
    const std::string text = "\x03Node " + std::to_string(node.node()) + " logged " + word;
    uisupport::MessageBoxHelp(deskTop, text, {}, kInfoOk, 0);
}

void ReadOnlineMessage(FakeNode& node, tv::TDeskTop& deskTop) {
    const std::optional<OnlineMessage> message = node.takeOnlineMessage();
    if (!message) return;
    // Never taller than the desktop (the box scrolls a longer text), so no overflow.
    const int rows = static_cast<int>(
        std::min(message->lineCount, static_cast<size_t>(std::max(deskTop.size.y, 0))));
    tv::TRect bounds(0, 0, kMessageBoxWidth, kMessageBoxFrameRows + rows);
    bounds.intersect(deskTop.getExtent());
    // The callers' text goes in as a parameter so a "%" in it stays as it is.
    uisupport::MessageBoxRectHelp(deskTop, bounds, "%s", {message->text}, kInfoOk, 0);
    node.endOnlineMessage();
}

}  // namespace linewatch
