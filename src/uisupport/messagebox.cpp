/*
 * Builds modal message and input boxes, runs them on the desktop and returns the command that
 * ended them. The message functions all end in MessageBoxRectHelp, which formats the text, lays
 * out the buttons and picks a static or a scrolling text view. MessageBoxFitHelp first measures
 * the wrapped text to choose a size, and FailureBox uses it for errors. The input functions work
 * alike, but copy the typed text back to the caller once the box has closed.
 */
#include "uisupport/messagebox.h"

#include <algorithm>
#include <memory>

#include "tv/controls/inputline.h"
#include "tv/controls/label.h"
#include "tv/controls/scrollbar.h"
#include "tv/controls/statictext.h"
#include "uisupport/box.h"
#include "uisupport/extdialog.h"
#include "uisupport/scrolltext.h"

namespace uisupport {

using namespace tv;

namespace {
// Indexed by the low two bits of the options, so the order must follow the values mfWarning to
// mfConfirmation.
const char* const kTitles[4] = {"Warning", "Error", "Information", "Confirm"};

struct ButtonDef {
    uint16_t flag;
    const char* title;
    uint16_t command;
};
// The order here is the order on screen from left to right, whatever the order of the flags in
// options.
constexpr ButtonDef kButtons[4] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};
constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 2;
// A button's width and the gap of two columns to the next one.
constexpr int kButtonPitch = 12;
}  // namespace

TRect centredOn(const TDeskTop& deskTop, int width, int height) {
    TRect r(0, 0, width, height);
    r.move((deskTop.size.x - width) / 2, (deskTop.size.y - height) / 2);
    return r;
}

uint16_t MessageBoxRectHelp(TDeskTop& deskTop, const TRect& bounds, const std::string& message,
                            const MessageParams& params, uint16_t options, uint16_t helpCtx) {
    auto dialog = std::make_unique<TExtDialog>(bounds, kTitles[options & 0x3]);
    const int w = bounds.width(), h = bounds.height();
    dialog->insert(std::make_unique<TBox>(TRect(1, 1, w - 1, h - 3), 0));
    dialog->helpCtx = helpCtx;

    std::vector<std::pair<const char*, uint16_t>> buttons;
    for (const ButtonDef& b : kButtons)
        if (options & b.flag) buttons.emplace_back(b.title, b.command);
    if (helpCtx > 0) buttons.emplace_back("~H~elp", cmHelp);
    const int count = static_cast<int>(buttons.size());
    // The last button has no gap after it, hence the 2 taken off. Two buttons in a box 40 wide
    // take 22 columns, so they start at columns 9 and 21 and leave 9 free on either side.
    int x = (w - (kButtonPitch * count - 2)) / 2;
    TView* firstButton = nullptr;
    for (const auto& [title, command] : buttons) {
        TView* b = dialog->insert(std::make_unique<TExtButton>(
            TRect(x, h - 3, x + kButtonWidth, h - 3 + kButtonHeight), title, command, bfNormal));
        if (!firstButton) firstButton = b;
        x += kButtonPitch;
    }
    // After the buttons, so that a scroll bar is in front of them and sees the keys
    // before the focused button takes the arrows to move the focus.
    const TRect textBounds(2, 2, w - 2, h - 4);
    // The only place where the message is formatted on its way into the box; text that is already
    // formatted must come in as a parameter of "%s".
    std::string text = formatStr(message, params);
    std::vector<std::string> lines = wrapStaticText(text, textBounds.width());
    // A text with exactly as many lines as rows stays static. The height is tested first because
    // in a very low box it can be zero or negative, which the cast to size_t would turn into a
    // huge number.
    if (textBounds.height() > 0 && lines.size() > static_cast<size_t>(textBounds.height())) {
        // More lines than rows: the text scrolls, with its bar on the box's right edge.
        auto* bar = dialog->insert(
            std::make_unique<TScrollBar>(TRect(w - 2, textBounds.a.y, w - 1, textBounds.b.y)));
        // The bar has to exist before the text view, whose constructor sets the bar's range.
        dialog->insert(std::make_unique<TScrollText>(textBounds, std::move(lines), bar));
    } else {
        dialog->insert(std::make_unique<TStaticText>(textBounds, std::move(text)));
    }
    // There is no button to select when options has no button flag and helpCtx is 0.
    if (firstButton) firstButton->select();
    return deskTop.execView(dialog);
}

uint16_t MessageBoxHelp(TDeskTop& deskTop, const std::string& message, const MessageParams& params,
                        uint16_t options, uint16_t helpCtx) {
    return MessageBoxRectHelp(deskTop, centredOn(deskTop, kMessageBoxWidth, kMessageBoxHeight),
                              message, params, options, helpCtx);
}

uint16_t MessageBoxFitHelp(TDeskTop& deskTop, const std::string& message,
                           const MessageParams& params, uint16_t options, uint16_t helpCtx) {
    constexpr int kTextRows = kMessageBoxHeight - 6;  // frame, box, buttons and their row
    const std::string text = formatStr(message, params);
    // Must take off the same margin as MessageBoxRectHelp does, two columns on each side, or the
    // measured line count would not match the one in the box.
    const auto linesAt = [&text](int width) {
        return static_cast<int>(
            wrapStaticText(text, width - (kMessageBoxWidth - kMessageBoxTextWidth)).size());
    };
    int width = kMessageBoxWidth;
    // One column at a time, so the box gets the smallest width at which the text fits its three
    // rows. On a desktop narrower than the standard box the width stays at 40.
    while (width < deskTop.size.x && linesAt(width) > kTextRows)
        ++width;
    // Five lines give 9 - 3 + 5 = 11 rows, one line still gives 9. The inner max keeps the upper
    // bound from falling below the lower one on a low desktop, which std::clamp does not allow.
    const int height = std::clamp(kMessageBoxHeight - kTextRows + linesAt(width), kMessageBoxHeight,
                                  std::max(kMessageBoxHeight, deskTop.size.y));
    // Formatted once: a "%" of a parameter stays as it is.
    return MessageBoxRectHelp(deskTop, centredOn(deskTop, width, height), "%s", {text}, options,
                              helpCtx);
}

void FailureBox(TDeskTop& deskTop, const std::string& failure) {
    // As a parameter: a "%" in a file's name stays as it is. 0x03 centres it.
    if (!failure.empty())
        MessageBoxFitHelp(deskTop, "\x03%s", {failure}, mfError | mfOKButton, hcNoContext);
}

uint16_t InputBoxRectHelp(TDeskTop& deskTop, const TRect& bounds, const std::string& title,
                          const std::string& label, std::string& text, int maxLength,
                          uint16_t helpCtx) {
    auto dialog = std::make_unique<TExtDialog>(bounds, title);
    dialog->helpCtx = helpCtx;
    const int w = bounds.width(), h = bounds.height();
    dialog->insert(std::make_unique<TBox>(TRect(1, 1, w - 1, 4), 0));
    const int labelWidth = cstrLen(label);
    TInputLine* input = nullptr;
    // With a label the input line starts one column after the label's view; without one it takes
    // the whole inside of the box.
    if (labelWidth > 0) {
        input = dialog->insert(
            std::make_unique<TInputLine>(TRect(labelWidth + 4, 2, w - 2, 3), maxLength));
        dialog->insert(std::make_unique<TLabel>(TRect(2, 2, labelWidth + 3, 3), label, input));
    } else {
        input = dialog->insert(std::make_unique<TInputLine>(TRect(1, 2, w - 1, 3), maxLength));
    }
    // Room for three or two buttons of pitch 12, set to the right: in a box 60 wide they start at
    // 24, 36 and 48 with Help, else at 36 and 48.
    const int x = helpCtx > 0 ? w - 36 : w - 24;
    dialog->insert(std::make_unique<TExtButton>(
        TRect(x, h - 3, x + kButtonWidth, h - 3 + kButtonHeight), "O~K~", cmOK, bfDefault));
    dialog->insert(std::make_unique<TExtButton>(
        TRect(x + kButtonPitch, h - 3, x + kButtonPitch + kButtonWidth, h - 3 + kButtonHeight),
        "Cancel", cmCancel, bfNormal));
    if (helpCtx > 0)
        dialog->insert(std::make_unique<TExtButton>(
            TRect(x + 2 * kButtonPitch, h - 3, x + 2 * kButtonPitch + kButtonWidth,
                  h - 3 + kButtonHeight),
            "~H~elp", cmHelp, bfNormal));
    // The buttons were inserted after the input line, but typing should go to the line at once.
    input->select();
    TDataRecord data{text};
    size_t pos = 0;
    input->setData(data, pos);
    const uint16_t result = deskTop.execView(dialog);
    // Every result other than cmCancel stores the text. The input line is read after execView, so
    // the dialog that owns it must still exist here.
    if (result != cmCancel) {
        TDataRecord out;
        input->getData(out);
        if (!out.empty()) text = std::get<std::string>(out.front());
    }
    return result;
}

uint16_t InputBoxHelp(TDeskTop& deskTop, const std::string& title, const std::string& label,
                      std::string& text, int maxLength, uint16_t helpCtx) {
    return InputBoxRectHelp(deskTop, centredOn(deskTop, 60, 8), title, label, text, maxLength,
                            helpCtx);
}

}  // namespace uisupport
