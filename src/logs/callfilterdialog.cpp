#include "logs/callfilterdialog.h"

#include <array>

#include "tv/controls/label.h"
#include "tv/controls/statictext.h"
#include "uisupport/commands.h"
#include "uisupport/helpcontexts.h"
#include "uisupport/messagebox.h"

namespace logs {

using namespace tv;

namespace {

constexpr int kWidth = 54;
constexpr int kHeight = 13;
constexpr int kTextLength = 35;
constexpr int kLinesLength = 30;
constexpr int kDayLength = 11;

// The check boxes in their order: In, Out, BBS, ?.
constexpr std::array<uint8_t, 4> kKindOfBox = {lkMailIn, lkMailOut, lkBBSCall, lkUnknown};

uint32_t boxesOf(uint8_t kinds) {
    uint32_t value = 0;
    for (size_t i = 0; i < kKindOfBox.size(); ++i)
        if (kinds & kindBit(kKindOfBox[i])) value |= 1u << i;
    return value;
}

uint8_t kindsOf(uint32_t boxes) {
    uint8_t kinds = 0;
    for (size_t i = 0; i < kKindOfBox.size(); ++i)
        if (boxes & (1u << i)) kinds |= kindBit(kKindOfBox[i]);
    return kinds;
}

}  // namespace

TCallFilterDialog::TCallFilterDialog(const CallFilter& filter)
    : TExtDialog(TRect(0, 0, kWidth, kHeight), "Filter the calls"), filter_(filter) {
    options |= ofCentered;
    helpCtx = uisupport::hcCallFilter;
    const auto input = [&](TRect bounds, int length, const std::string& value) {
        TInputLine* line = insert(std::make_unique<TInputLine>(bounds, length));
        line->setText(value);
        return line;
    };
    const CallFilterForm& f = filter.form();
    text = input(TRect(13, 2, 51, 3), kTextLength, f.text);
    insert(std::make_unique<TLabel>(TRect(2, 2, 12, 3), "~T~ext", text));
    lines = input(TRect(13, 4, 27, 5), kLinesLength, f.lines);
    insert(std::make_unique<TLabel>(TRect(2, 4, 12, 5), "~L~ines", lines));
    insert(std::make_unique<TStaticText>(TRect(28, 4, 51, 5), "1 3-5, empty: all"));
    kinds = insert(std::make_unique<TCheckBoxes>(
        TRect(13, 6, 51, 7), std::vector<std::string>{"In", "Out", "BBS", "?"}));
    kinds->value = boxesOf(f.kinds);
    insert(std::make_unique<TLabel>(TRect(2, 6, 12, 7), "~K~inds", kinds));
    from = input(TRect(13, 8, 26, 9), kDayLength, f.from);
    insert(std::make_unique<TLabel>(TRect(2, 8, 12, 9), "~F~rom day", from));
    to = input(TRect(38, 8, 51, 9), kDayLength, f.to);
    insert(std::make_unique<TLabel>(TRect(29, 8, 37, 9), "T~o~ day", to));
    const int y = kHeight - 3;
    insert(
        std::make_unique<uisupport::TExtButton>(TRect(5, y, 15, y + 2), "O~K~", cmOK, bfDefault));
    insert(std::make_unique<uisupport::TExtButton>(TRect(21, y, 33, y + 2), "~C~lear",
                                                   uisupport::cmClearFilter, bfNormal));
    insert(std::make_unique<uisupport::TExtButton>(TRect(39, y, 49, y + 2), "Cancel", cmCancel,
                                                   bfNormal));
    text->select();
}

CallFilterForm TCallFilterDialog::form() const {
    return {text->text(), lines->text(), kindsOf(kinds->value), from->text(), to->text()};
}

void TCallFilterDialog::handleEvent(TEvent& event) {
    TExtDialog::handleEvent(event);
    if (event.what == evCommand && event.message.command == uisupport::cmClearFilter) {
        endModal(uisupport::cmClearFilter);
        clearEvent(event);
    }
}

bool TCallFilterDialog::valid(uint16_t command) {
    if (command != cmOK) return TExtDialog::valid(command);
    std::string error;
    std::optional<CallFilter> filter = CallFilter::of(form(), error);
    if (!filter) {
        TDeskTop* deskTop = dynamic_cast<TDeskTop*>(owner);
        if (deskTop != nullptr)
            uisupport::MessageBoxHelp(*deskTop, "%s", {error},
                                      uisupport::mfError | uisupport::mfOKButton, hcNoContext);
        return false;
    }
    filter_ = std::move(*filter);
    return true;
}

bool askCallFilter(TDeskTop& deskTop, CallFilter& filter) {
    auto dialog = std::make_unique<TCallFilterDialog>(filter);
    const uint16_t result = deskTop.execView(dialog);
    if (result == cmOK) {
        const bool changed = dialog->filter().form() != filter.form();
        filter = dialog->filter();
        return changed;
    }
    if (result == uisupport::cmClearFilter) {
        const bool changed = filter.active();
        filter = CallFilter();
        return changed;
    }
    return false;
}

}  // namespace logs
