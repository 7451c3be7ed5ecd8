#include "linewatch/mcmailview.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

#include "linewatch/fakescreen.h"
#include "linewatch/mcmailsemaphores.h"
#include "tv/core/group.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/messagebox.h"

namespace linewatch {

namespace {

constexpr std::string_view kSleepingText = "<<SLEEPING>>";

int64_t wallClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The semaphore a key asks for on the line; empty for any other key. Control keys
// by their whole code, letters by their character in either case.
std::string semaphoreOf(uint16_t keyCode, int32_t line) {
    const std::string n = std::to_string(line);
    switch (keyCode) {
        case tv::ctrlKeyOf('S'):
            return "MCMSCAN." + n;
        case tv::ctrlKeyOf('N'):
            return "MCMNET." + n;
        case tv::ctrlKeyOf('K'):
            return "MCMKILL." + n;
        case tv::ctrlKeyOf('B'):
            return "MCMROUTE." + n;
        case tv::ctrlKeyOf('W'):
            return "MCMWOH." + n;
        case tv::ctrlKeyOf('X'):
            return "MCMEXT" + n + ".0";
        default:
            break;
    }
    const int letter = std::toupper(keyCode & 0xFF);
    switch (letter) {
        case 'S':
            return "MCMSCAN.ALL";
        case 'N':
            return "MCMNET.ALL";
        case 'B':
            return "MCMROUTE.ALL";
        case 'I':
        case 'O':
        case 'M':
        case 'W':
        case 'L':
            return mcMailKeyName(line, static_cast<uint8_t>(std::tolower(letter)));
        default:
            return {};
    }
}

}  // namespace

TMcMailView::TMcMailView(const tv::TRect& bounds, const LineSite& site, const LinePoll& poll,
                         int32_t node)
    : TLineView(bounds, node), site_(site), poll_(poll) {
    growMode = tv::gfGrowHiX | tv::gfGrowHiY;
    options = static_cast<uint16_t>((options | tv::ofPostProcess) & ~tv::ofSelectable);
    helpCtx = uisupport::hcMcMailView;
    LoadState();
}

void TMcMailView::LoadState() {
    state_.load(site_, Node, wallClockNs());
    Active = state_.active();
}

void TMcMailView::Update() {
    LoadState();
    redrawWindow();
}

std::string TMcMailView::ToggleHold() {
    return linewatch::ToggleHold(site_, Node);
}

void TMcMailView::handleEvent(tv::TEvent& event) {
    TLineView::handleEvent(event);
    if (event.what != tv::evKeyDown) return;
    if (event.keyDown.keyCode == tv::kbAltP) {
        tv::TProgram* program = tv::programOf(this);
        const LinePoll poll = poll_;
        const int32_t line = Node;
        clearEvent(event);
        // From here on nothing of this view is used: a refresh behind the dialogs may
        // replace it.
        if (program != nullptr) PollFromLine(*program, poll, line);
        return;
    }
    std::string failure;
    if (event.keyDown.keyCode == tv::ctrlKeyOf('H')) {
        failure = ToggleHold();
    } else {
        const std::string name = semaphoreOf(event.keyDown.keyCode, Node);
        if (name.empty()) return;
        failure = TouchSemaphore(site_, name);
    }
    clearEvent(event);
    // The box lets refreshes run, which may replace this view: nothing of it after.
    if (tv::TProgram* program = tv::programOf(this); program != nullptr && program->deskTop())
        uisupport::FailureBox(*program->deskTop(), failure);
}

void TMcMailView::draw() {
    if (!state_.image().empty())
        drawImage();
    else
        drawCentred(state_.sleeping() ? kSleepingText : std::string_view(state_.text()));
}

void TMcMailView::drawImage() {
    // The cells as the mailer stored them; whatever the image does not hold (past
    // its 78 columns, its rows, or a last cell missing its attribute) is blank.
    const std::vector<uint8_t>& image = state_.image();
    const uint8_t blank = mapColor(1);
    const int width = std::max(size.x, 0);
    for (int y = 0; y < size.y; ++y) {
        tv::TDrawBuffer row(width);
        row.moveChar(0, ' ', blank, width);
        for (int x = 0; x < std::min(width, kScreenColumns); ++x) {
            const size_t offset = (static_cast<size_t>(y) * kScreenColumns + x) * 2;
            if (offset + 1 >= image.size()) break;
            row.putChar(x, image[offset]);
            row.putAttribute(x, image[offset + 1]);
        }
        writeLine(0, y, width, 1, row);
    }
}

void TMcMailView::drawCentred(std::string_view text) {
    const uint8_t color = mapColor(1);
    const int width = std::max(size.x, 0);
    tv::TDrawBuffer row(width);
    row.moveChar(0, ' ', color, width);
    for (int y = 0; y < size.y; ++y)
        writeLine(0, y, width, 1, row);
    if (size.y <= 0) return;
    // Both halves rounded toward zero; a text wider than the view loses both ends.
    const int column = width / 2 - static_cast<int>(text.size()) / 2;
    row.moveStr(column, text, color);
    writeLine(0, size.y / 2, width, 1, row);
}

}  // namespace linewatch
