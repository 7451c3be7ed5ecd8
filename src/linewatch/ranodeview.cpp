/*
 * Shows the caller's status page and handles its two keys. LoadState is the one place where the
 * files are read and Active is set; Update calls it and redraws, and draw uses only what was
 * loaded. Both key handlers may open a box during which the view can be destroyed, so they work on
 * local copies from then on. The message dialogue is a free function for the same reason.
 */
#include "linewatch/ranodeview.h"

#include <algorithm>
#include <string>
#include <utility>

#include "linewatch/fakenode.h"
#include "tv/core/group.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/text/drawbuffer.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/messagebox.h"

namespace linewatch {

namespace {

constexpr uint16_t kWriteMessageKey = tv::ctrlKeyOf('O');
constexpr uint16_t kRaExitKey = tv::ctrlKeyOf('X');
constexpr int kMessageMax = 75;

void setActivity(tv::TProgram& program, std::string* text) {
    tv::message(&program, tv::evBroadcast, uisupport::cmSetActivity, text);
}

}  // namespace

// Members are initialised in the order of their declaration, ShownAt before now_, so now is called
// before it is moved from. Declaring now_ first would call a moved-from function.
TRaNodeView::TRaNodeView(const tv::TRect& bounds, const LineSite& site, int32_t node,
                         LocalClock now)
    : TLineView(bounds, node), ShownAt(now()), now_(std::move(now)), site_(site) {
    helpCtx = uisupport::hcRaNodeView;
    options |= tv::ofPostProcess;
    growMode = tv::gfGrowHiX | tv::gfGrowHiY;
    // Loading here gives Active its value at once: the window tests it on a new view before
    // inserting it.
    LoadState();
}

void TRaNodeView::LoadState() {
    RaLineState loaded = loadRaLineState(site_, Node);
    // Another caller on the line while it stayed busy: the logon is theirs.
    const auto who = [](const RaLineState& s) {
        if (!s.userOn || s.userOn->name.empty()) return std::string();
        // The NUL keeps the two names apart: "AB" with "C" and "A" with "BC" would otherwise look
        // like the same caller.
        return s.userOn->name + '\0' + s.userOn->alias;
    };
    const std::string caller = who(loaded);
    if (!caller.empty() && caller != who(state_)) ShownAt = now_();
    // Replaced only after the comparison above, which needs the caller of the previous load.
    state_ = std::move(loaded);
    Active = state_.active;
}

void TRaNodeView::Update() {
    LoadState();
    redrawWindow();
}

void TRaNodeView::draw() {
    if (!Active) {
        TView::draw();
        return;
    }
    const uint8_t labelColor = mapColor(2);
    const uint8_t valueColor = mapColor(1);
    const int labelWidth = std::min(LabelWidth, size.x);
    const auto rows = raStatusPage(state_, ShownAt);
    for (int y = 0; y < size.y; ++y) {
        // The value's colour fills the row; rows below the page stay blank in it.
        tv::TDrawBuffer b(size.x);
        b.moveChar(0, ' ', valueColor, size.x);
        if (static_cast<size_t>(y) < rows.size()) {
            const RaPageRow& row = rows[static_cast<size_t>(y)];
            b.moveChar(0, ' ', labelColor, labelWidth);
            // The row's colours are laid down first; the attribute 0 of moveStr then leaves them
            // as they are, as in Turbo Vision.
            b.moveStr(0, row.label, 0);
            b.moveStr(LabelWidth, row.value, 0);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void TRaNodeView::handleEvent(tv::TEvent& event) {
    TLineView::handleEvent(event);
    if (event.what != tv::evKeyDown) return;
    switch (event.keyDown.keyCode) {
        case kWriteMessageKey: {
            tv::TProgram* program = tv::programOf(this);
            // A copy, as a reference to the member would dangle once the view is destroyed during
            // the box.
            const LineSite site = site_;
            const int line = Node;
            clearEvent(event);
            // From here on nothing of this view is used: it may be gone after the box.
            if (program != nullptr) WriteOnlineMessage(*program, site, line);
            return;
        }
        case kRaExitKey: {
            // Sent before a desktop is looked for, so the request goes out even when there is
            // nowhere to show a failure.
            const std::string failure = SendRaExit(site_.raSemDir, Node, site_.drives);
            clearEvent(event);
            // The box lets refreshes run, which may replace this view: nothing of it after.
            if (tv::TProgram* program = tv::programOf(this); program && program->deskTop())
                uisupport::FailureBox(*program->deskTop(), failure);
            return;
        }
        default:
            return;
    }
}

void WriteOnlineMessage(tv::TProgram& program, const LineSite& site, int line) {
    const std::string node = std::to_string(line);
    std::string activity = "Writing online message to node " + node;
    setActivity(program, &activity);
    std::string text;
    tv::TDeskTop* deskTop = program.deskTop();
    // The order counts: the line is read again only after the box was confirmed with usable text,
    // so the answer is fresh when the message is appended.
    if (deskTop != nullptr &&
        uisupport::InputBoxHelp(*deskTop, "Online message to node " + node, "Msg: ", text,
                                kMessageMax, tv::hcNoContext) == tv::cmOK &&
        !onlineMessageText(text).empty() && loadRaLineState(site, line).active)
        uisupport::FailureBox(
            *deskTop, appendOnlineMessage(site.raSemDir, line, site.fakeNode, text, site.drives));
    // Reached on cancel too. The string broadcast above is a local and lives until after this
    // call, so its pointer is valid for the whole time it is announced.
    setActivity(program, nullptr);
}

}  // namespace linewatch
