/*
 * Puts the call filter on screen as a form and reads it back. askCallFilter builds the dialog from
 * the current filter and the desktop's size, then runs it modally. On OK, valid() parses what the
 * fields hold and keeps the dialog open while they cannot be read. A parsed filter waits in
 * filter_ until askCallFilter copies it out, so the caller's filter changes only after the dialog
 * has ended with OK or Clear.
 */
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

constexpr int kTextLength = 35;
constexpr int kLinesLength = 30;
// Room for a month's name and a year of four digits: "17 Jun 1997" is 11 characters.
constexpr int kDayLength = 11;

// The check boxes in their order: In, Out, BBS, ?.
constexpr std::array<uint8_t, 4> kKindOfBox = {lkMailIn, lkMailOut, lkBBSCall, lkUnknown};

// Box i is bit i of the check boxes' value, but kindBit numbers by kind, so the masks must be
// translated. With only BBS set, i = 2 matches and the value is 4.
uint32_t boxesOf(uint8_t kinds) {
    uint32_t value = 0;
    for (size_t i = 0; i < kKindOfBox.size(); ++i)
        if (kinds & kindBit(kKindOfBox[i])) value |= 1u << i;
    return value;
}

// The way back from boxesOf. Bits beyond the four boxes are ignored, and no checked box gives 0.
uint8_t kindsOf(uint32_t boxes) {
    uint8_t kinds = 0;
    for (size_t i = 0; i < kKindOfBox.size(); ++i)
        if (boxes & (1u << i)) kinds |= kindBit(kKindOfBox[i]);
    return kinds;
}

// Where the parts go: with blank rows between the fields where the room allows, else
// packed into 40 columns and 10 rows, the kinds in two rows and the days one below the
// other.
struct FilterLayout {
    // Both measures must fit: a desktop of 80 by 12 gets the packed layout, since 12 is below 13.
    explicit FilterLayout(TPoint room) {
        constexpr int kRoomyWidth = 54, kRoomyHeight = 13;
        if (room.x >= kRoomyWidth && room.y >= kRoomyHeight) {
            size = {kRoomyWidth, kRoomyHeight};
            text = TRect(13, 2, 51, 3);
            lines = TRect(13, 4, 27, 5);
            hint = TRect(28, 4, 51, 5);
            kinds = TRect(13, 6, 51, 7);
            from = TRect(13, 8, 26, 9);
            to = TRect(38, 8, 51, 9);
            // Right of the from field, where labelOf, fixed to column 2, cannot put it.
            toLabel = TRect(29, 8, 37, 9);
            ok = TRect(5, 10, 15, 12);
            clear = TRect(21, 10, 33, 12);
            cancel = TRect(39, 10, 49, 12);
        } else {
            // Sets no hint rectangle; the constructor inserts the hint only where its rectangle is
            // not empty.
            size = {40, 10};
            text = TRect(13, 1, 37, 2);
            lines = TRect(13, 2, 27, 3);
            kinds = TRect(13, 3, 37, 5);
            from = TRect(13, 5, 26, 6);
            to = TRect(13, 6, 26, 7);
            toLabel = TRect(2, 6, 12, 7);
            ok = TRect(2, 7, 12, 9);
            clear = TRect(14, 7, 26, 9);
            cancel = TRect(28, 7, 38, 9);
        }
    }
    // Its label, left of a field.
    static TRect labelOf(const TRect& field) { return TRect(2, field.a.y, 12, field.a.y + 1); }

    TPoint size;
    TRect text, lines, hint, kinds, from, to, toLabel, ok, clear, cancel;
};

}  // namespace

// The base class needs the size before the body runs, so the layout is worked out here and again
// as at. filter_ starts as a copy of the offered filter and keeps it unless OK replaces it.
TCallFilterDialog::TCallFilterDialog(const CallFilter& filter, TPoint room)
    : TExtDialog(TRect(TPoint{0, 0}, FilterLayout(room).size), "Filter the calls"),
      filter_(filter) {
    options |= ofCentered;
    helpCtx = uisupport::hcCallFilter;
    const FilterLayout at(room);
    // The dialog takes over the input line; the plain pointer handed back is what form() reads
    // later.
    const auto input = [&](TRect bounds, int length, const std::string& value) {
        TInputLine* line = insert(std::make_unique<TInputLine>(bounds, length));
        line->setText(value);
        return line;
    };
    const CallFilterForm& f = filter.form();
    text = input(at.text, kTextLength, f.text);
    insert(std::make_unique<TLabel>(FilterLayout::labelOf(at.text), "~T~ext", text));
    lines = input(at.lines, kLinesLength, f.lines);
    insert(std::make_unique<TLabel>(FilterLayout::labelOf(at.lines), "~L~ines", lines));
    if (!at.hint.empty()) insert(std::make_unique<TStaticText>(at.hint, "1 3-5, empty: all"));
    kinds = insert(
        std::make_unique<TCheckBoxes>(at.kinds, std::vector<std::string>{"In", "Out", "BBS", "?"}));
    kinds->value = boxesOf(f.kinds);
    insert(std::make_unique<TLabel>(FilterLayout::labelOf(at.kinds), "~K~inds", kinds));
    from = input(at.from, kDayLength, f.from);
    insert(std::make_unique<TLabel>(FilterLayout::labelOf(at.from), "~F~rom day", from));
    to = input(at.to, kDayLength, f.to);
    insert(std::make_unique<TLabel>(at.toLabel, "T~o~ day", to));
    insert(std::make_unique<uisupport::TExtButton>(at.ok, "O~K~", cmOK, bfDefault));
    insert(std::make_unique<uisupport::TExtButton>(at.clear, "~C~lear", uisupport::cmClearFilter,
                                                   bfNormal));
    insert(std::make_unique<uisupport::TExtButton>(at.cancel, "Cancel", cmCancel, bfNormal));
    text->select();
}

// Reads the fields themselves, not filter_, so valid() judges what was typed last.
CallFilterForm TCallFilterDialog::form() const {
    return {text->text(), lines->text(), kindsOf(kinds->value), from->text(), to->text()};
}

void TCallFilterDialog::handleEvent(TEvent& event) {
    TExtDialog::handleEvent(event);
    if (event.what == evCommand && event.message.command == uisupport::cmClearFilter) {
        // Ends with its own command, so that askCallFilter can tell Clear from OK and Cancel.
        endModal(uisupport::cmClearFilter);
        clearEvent(event);
    }
}

bool TCallFilterDialog::valid(uint16_t command) {
    // Only OK parses the fields, so this check does not hold up Clear or Cancel when a day or line
    // cannot be read.
    if (command != cmOK) return TExtDialog::valid(command);
    std::string error;
    std::optional<CallFilter> filter = CallFilter::of(form(), error);
    if (!filter) {
        // The box needs a desktop to run on. With another owner OK is still refused, just without
        // a box. The error goes in as an argument of "%s", so a percent sign in it is not read as
        // a format.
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
    auto dialog = std::make_unique<TCallFilterDialog>(filter, deskTop.size);
    const uint16_t result = deskTop.execView(dialog);
    if (result == cmOK) {
        // Compared before the assignment, after which both forms would be equal.
        const bool changed = dialog->filter().form() != filter.form();
        filter = dialog->filter();
        return changed;
    }
    if (result == uisupport::cmClearFilter) {
        // An inactive filter already lets every call pass, so clearing it changes nothing for the
        // list.
        const bool changed = filter.active();
        filter = CallFilter();
        return changed;
    }
    return false;
}

}  // namespace logs
