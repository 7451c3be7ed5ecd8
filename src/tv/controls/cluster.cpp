/*
 * Lays out a list of items in columns, tracks the current one and turns keys and clicks into
 * changes of value. TCluster owns layout, navigation, drawing and data transfer, and calls
 * markChar(), press() and movedTo() for what differs between kinds. Radio buttons store an item's
 * index in value, while check boxes use it as a set of bits. sel is separate from value: it says
 * where the cursor is, and setSel() keeps the two in step on screen. Item indices run down each
 * column first, and the same arithmetic serves drawing and mouse hits.
 */
#include "tv/controls/cluster.h"

#include <algorithm>

#include "tv/controls/hotkey.h"
#include "tv/core/group.h"
#include "tv/core/keys.h"
#include "tv/core/palettes.h"

namespace tv {

namespace {
// Icon width plus the gap between columns.
constexpr int kColumnExtra = 6;
// Both icons, " ( ) " and " [ ] ", are five characters with the blank for the mark at index 2; the
// title follows directly.
constexpr int kIconWidth = 5;
constexpr int kMarkOffset = 2;
}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), strings(std::move(items)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
    // Settles ofSelectable for the items given: a cluster built with an empty list is not
    // selectable.
    setEnableMask(enableMask);
    setCursor(kMarkOffset, 0);
}

const TPalette* TCluster::getPalette() const {
    return &cpCluster;
}

bool TCluster::isEnabled(int item) const {
    // Callers rely on this range check: handleEvent() passes the -1 of itemAt() straight in.
    if (item < 0 || item >= count()) return false;
    // The mask has 32 bits and a shift by 32 or more is undefined, so later items bypass it.
    return item >= 32 || ((enableMask >> item) & 1u) != 0;
}

void TCluster::setEnableMask(uint32_t mask) {
    enableMask = mask;
    // A cluster with nothing to choose is skipped by Tab.
    if (firstEnabled() >= 0)
        options |= ofSelectable;
    else
        options &= ~ofSelectable;
    drawView();
}

void TCluster::setEnabled(int item, bool enable) {
    // Items without a mask bit cannot be disabled, so the call does nothing for them.
    if (item < 0 || item >= 32) return;
    const uint32_t bit = 1u << item;
    setEnableMask(enable ? (enableMask | bit) : (enableMask & ~bit));
}

int TCluster::firstEnabled() const {
    for (int i = 0; i < count(); ++i)
        if (isEnabled(i)) return i;
    return -1;
}

int TCluster::lastEnabled() const {
    for (int i = count() - 1; i >= 0; --i)
        if (isEnabled(i)) return i;
    return -1;
}

int TCluster::nextEnabled(int item, int step) const {
    const int n = count();
    if (n == 0) return -1;
    for (int k = 1; k <= n; ++k) {
        // The added n keeps the index positive when stepping back: with 4 items, item 0 and step
        // -1 give (-1 + 4) % 4 = 3. At k = n the search returns to item itself, so a sole enabled
        // item finds itself.
        const int i = (((item + step * k) % n) + n) % n;
        if (isEnabled(i)) return i;
    }
    return -1;
}

int TCluster::row(int item) const {
    // With a height of 3, item 4 is in row 1 of the second column.
    return size.y > 0 ? item % size.y : 0;
}

int TCluster::column(int item) const {
    if (size.y <= 0) return 0;
    // Each earlier column is as wide as its longest title plus kColumnExtra. If the longest title
    // in the first column takes 7 cells, the second column starts at x = 13.
    const int target = item / size.y;
    int x = 0;
    for (int c = 0; c < target; ++c) {
        int width = 0;
        for (int i = c * size.y; i < std::min(count(), (c + 1) * size.y); ++i)
            width = std::max(width, cstrLen(strings[i]));
        x += width + kColumnExtra;
    }
    return x;
}

int TCluster::itemAt(TPoint local) const {
    if (!getExtent().contains(local) || size.y <= 0) return -1;
    // Rounds up, so 7 items in 3 rows make (7 + 2) / 3 = 3 columns.
    const int columns = (count() + size.y - 1) / size.y;
    int c = 0;
    // Stops at the last column that starts at or left of the point, so the gap after a column
    // still counts as part of it.
    while (c + 1 < columns && local.x >= column((c + 1) * size.y))
        ++c;
    const int item = c * size.y + local.y;
    // The last column may be partly filled; a point below its final item hits nothing.
    return item < count() ? item : -1;
}

void TCluster::draw() {
    const uint16_t cNorm = getColor(0x0301);
    const uint16_t cSel = getColor(0x0402);
    const uint16_t cDis = getColor(0x0505);
    const bool focused = (state & sfFocused) != 0;
    const std::string box = icon();
    TDrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', static_cast<uint8_t>(cNorm), size.x);
        // Stepping by the height visits the items that share row y, one per column.
        for (int item = y; item < count(); item += size.y) {
            const int x = column(item);
            if (x >= size.x) break;
            // Disabled wins over selected, and the current item is highlighted only while the
            // cluster has the focus.
            const uint16_t color = !isEnabled(item)           ? cDis
                                   : (focused && item == sel) ? cSel
                                                              : cNorm;
            b.moveStr(x, box, static_cast<uint8_t>(color));
            // Must follow the icon, whose blank at this cell it overwrites.
            b.putChar(x + kMarkOffset, markChar(item));
            b.moveCStr(x + kIconWidth, strings[item], color);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

// Changes only the position, not value, and does not check item; callers pass an index that
// exists.
void TCluster::setSel(int item) {
    sel = item;
    setCursor(column(item) + kMarkOffset, row(item));
    drawView();
}

// Moving the cursor changes no value by default, which suits check boxes; radio buttons override
// this to choose as they move.
void TCluster::movedTo(int) {}

void TCluster::moveSelection(int step) {
    const int next = nextEnabled(sel, step);
    // Without another enabled item, neither the cursor nor movedTo() is triggered.
    if (next < 0 || next == sel) return;
    setSel(next);
    movedTo(next);
}

void TCluster::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfFocused | sfActive)) drawView();
}

void TCluster::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        const int item = itemAt(makeLocal(event.mouse.where));
        // A click on a disabled item or on empty space has no effect but is still consumed below.
        if (isEnabled(item)) {
            // Pressed when released over the same item.
            int over = item;
            do {
                over = itemAt(makeLocal(event.mouse.where));
            } while (mouseEvent(event, evMouseMove));
            if (over == item) {
                // setSel() has already redrawn, but press() then changes value, so a second redraw
                // is needed to show the new mark.
                setSel(item);
                press(item);
                drawView();
            }
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    const uint16_t key = event.keyDown.keyCode;
    // Arrows and Space need the focus; the hotkeys further down work without it.
    if (state & sfFocused) {
        switch (key) {
            case kbUp:
            case kbLeft:
                moveSelection(-1);
                clearEvent(event);
                return;
            case kbDown:
            case kbRight:
                moveSelection(1);
                clearEvent(event);
                return;
            default:
                break;
        }
        if (event.keyDown.charCode() == ' ') {
            // sel may name a disabled item; Space is then swallowed without effect.
            if (isEnabled(sel)) {
                press(sel);
                drawView();
            }
            clearEvent(event);
            return;
        }
    }
    for (int i = 0; i < count(); ++i) {
        // The first enabled item with a matching letter wins when two share one. If the focus
        // cannot be taken, nothing is chosen, but the key is still used up.
        if (isEnabled(i) && hotKeyPressed(*this, event, strings[i])) {
            if (focus()) {
                setSel(i);
                movedTo(i);
                press(i);
                drawView();
            }
            clearEvent(event);
            return;
        }
    }
}

void TCluster::getData(TDataRecord& record) const {
    record.emplace_back(static_cast<int32_t>(value));
}

void TCluster::setData(const TDataRecord& record, size_t& pos) {
    if (pos >= record.size()) return;
    // The cast restores all 32 bits: -1 in the record becomes 0xFFFFFFFF. An entry of another type
    // leaves value alone, yet its slot is passed so that the next control reads its own.
    if (const auto* v = std::get_if<int32_t>(&record[pos])) value = static_cast<uint32_t>(*v);
    ++pos;
    drawView();
}

TRadioButtons::TRadioButtons(const TRect& bounds, std::vector<std::string> items)
    : TCluster(bounds, std::move(items)) {}

uint8_t TRadioButtons::markChar(int item) const {
    // Compared as unsigned, so a value of 0xFFFFFFFF matches no item and no dot is shown.
    return static_cast<uint32_t>(item) == value ? kDot : ' ';
}

void TRadioButtons::press(int item) {
    value = static_cast<uint32_t>(item);
}

void TRadioButtons::movedTo(int item) {
    value = static_cast<uint32_t>(item);
}

void TRadioButtons::setData(const TDataRecord& record, size_t& pos) {
    TCluster::setData(record, pos);
    // A value that names no item (-1: nothing chosen yet) leaves the cursor where it is.
    if (value < static_cast<uint32_t>(count())) setSel(static_cast<int>(value));
}

TCheckBoxes::TCheckBoxes(const TRect& bounds, std::vector<std::string> items)
    : TCluster(bounds, std::move(items)) {}

bool TCheckBoxes::mark(int item) const {
    // Items from 32 on have no bit in value and always read as unmarked.
    return item >= 0 && item < 32 && ((value >> item) & 1u) != 0;
}

uint8_t TCheckBoxes::markChar(int item) const {
    return mark(item) ? 'X' : ' ';
}

void TCheckBoxes::press(int item) {
    // Toggles one bit: value 5 with item 1 becomes 7, and pressing again gives 5.
    if (item >= 0 && item < 32) value ^= 1u << item;
}

}  // namespace tv
