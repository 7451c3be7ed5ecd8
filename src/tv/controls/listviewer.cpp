/*
 * Shows numbered items in columns, filled top to bottom and then left to right, and moves a
 * focused index through them. User input goes through focusItemNum, which clamps the index, to
 * focusItem, which updates the vertical bar and topItem and redraws. The bar's value mirrors
 * focused, so the bar's change broadcast is ignored when the two already agree. The string list at
 * the end takes its text from a collection it owns or borrows, and starts again at item 0 when
 * given another.
 */
#include "tv/controls/listviewer.h"

#include <algorithm>

#include "tv/controls/scrollbar.h"
#include "tv/core/group.h"
#include "tv/core/keys.h"
#include "tv/core/palettes.h"

namespace tv {

namespace {
constexpr uint8_t kDivider = 0xB3;
}

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds),
      hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar),
      numCols(std::max(1, aNumCols)) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
    if (vScrollBar) vScrollBar->setParams(0, 0, 0, 1, 1);
    updateSteps();
}

const TPalette* TListViewer::getPalette() const {
    return &cpListViewer;
}

int TListViewer::columnStart(int j) const {
    return j * (size.x / numCols);
}

// The last column also takes the cells left over by the division: 20 cells in 3 columns give
// widths 6, 6 and 8.
int TListViewer::columnWidth(int j) const {
    const int w = size.x / numCols;
    return j == numCols - 1 ? size.x - columnStart(j) : w;
}

void TListViewer::updateSteps() {
    if (vScrollBar) vScrollBar->setStep(std::max(1, pageSize()), 1);
    if (hScrollBar) hScrollBar->setStep(std::max(1, size.x / numCols), 1);
}

// Page steps depend on the size, so they are renewed first; focusItem then scrolls a focused item
// that a smaller view would cut off back into sight.
void TListViewer::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    updateSteps();
    if (range > 0) focusItem(focused);
}

std::string TListViewer::getText(int, int) {
    return {};
}

bool TListViewer::isSelected(int item) {
    return item == focused;
}

void TListViewer::selectItem(int) {
    message(owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::draw() {
    // Without both flags no item gets the focused colour; the focused one then falls through to
    // isSelected, which by default accepts it.
    const bool active = (state & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normal = static_cast<uint8_t>(getColor(active ? 1 : 2));
    const uint8_t focusedColor = static_cast<uint8_t>(getColor(3));
    const uint8_t selectedColor = static_cast<uint8_t>(getColor(4));
    const uint8_t dividerColor = static_cast<uint8_t>(getColor(5));
    const int indent = hScrollBar ? std::max(0, hScrollBar->value) : 0;
    TDrawBuffer b(size.x);
    for (int row = 0; row < size.y; ++row) {
        b.moveChar(0, ' ', normal, size.x);
        for (int j = 0; j < numCols; ++j) {
            // With 10 rows and topItem 20, row 3 of column 1 shows item 33.
            const int item = topItem + j * size.y + row;
            const int x0 = columnStart(j);
            const bool divided = j < numCols - 1;
            const int textWidth = columnWidth(j) - (divided ? 1 : 0);
            uint8_t color = normal;
            if (item < range) {
                if (active && item == focused)
                    color = focusedColor;
                else if (isSelected(item))
                    color = selectedColor;
            }
            b.moveChar(x0, ' ', color, textWidth);
            if (item < range && textWidth > 1) {
                // One blank leads each item; the horizontal bar shifts the text left.
                const std::string text = getText(item, textWidth - 1 + indent);
                // The text was requested with indent extra characters so that the shifted part can
                // still fill the column: textWidth 10 and indent 4 ask for 13 characters and show
                // up to 9, from offset 4. The test also keeps substr from throwing when the text
                // is shorter than the indent.
                if (static_cast<int>(text.size()) > indent)
                    b.moveStr(x0 + 1, std::string_view(text).substr(indent, textWidth - 1), 0);
            }
            if (divided) b.moveChar(x0 + textWidth, kDivider, dividerColor, 1);
        }
        writeLine(0, row, size.x, 1, b);
    }
}

int TListViewer::itemAt(TPoint local) const {
    if (!getExtent().contains(local)) return -1;
    int col = 0;
    // Stopping at the last column gives it the leftover cells too, matching columnWidth.
    while (col < numCols - 1 && local.x >= columnStart(col + 1))
        ++col;
    const int item = topItem + col * size.y + local.y;
    return item < range ? item : -1;
}

void TListViewer::focusItem(int item) {
    // Must be set before the bar: setValue may broadcast a change that comes back to handleEvent,
    // which compares the bar's value with focused and would otherwise focus again.
    focused = item;
    if (vScrollBar) vScrollBar->setValue(item);
    if (size.y > 0) {
        if (item < topItem) {
            // With several columns the top is rounded down to a multiple of the height, so items
            // keep their rows while whole columns scroll.
            topItem = numCols == 1 ? item : item - item % size.y;
        } else if (item >= topItem + pageSize()) {
            // Puts the item in the last row, or its column last. With 10 rows, item 25 in one
            // column gives topItem 16; item 34 in three columns gives 34 - 4 - 20 = 10, a page of
            // items 10 to 39.
            topItem =
                numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
        }
        topItem = std::max(0, topItem);
    }
    drawView();
}

// An empty list has no valid index, and clamp would get an upper bound below the lower one, hence
// the early return.
void TListViewer::focusItemNum(int item) {
    if (range <= 0) return;
    focusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::setRange(int aRange) {
    range = std::max(0, aRange);
    // Shrinking pulls the focus onto the last remaining item: focused 40 with a new range of 5
    // becomes 4. This comes before the bar update, so a broadcast from setParams carries a value
    // equal to focused. An empty list ends with focused and topItem at 0.
    focused = std::clamp(focused, 0, std::max(0, range - 1));
    topItem = std::clamp(topItem, 0, focused);
    if (vScrollBar)
        vScrollBar->setParams(focused, 0, std::max(0, range - 1), vScrollBar->pgStep,
                              vScrollBar->arStep);
    if (range > 0) focusItem(focused);
    drawView();
}

void TListViewer::showBars() {
    // Unlike the colours in draw, the bars don't depend on sfSelected: they stay visible in an
    // active window when another view there is selected.
    const bool show = (state & (sfActive | sfVisible)) == (sfActive | sfVisible);
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (!bar) continue;
        if (show)
            bar->show();
        else
            bar->hide();
    }
}

void TListViewer::setState(uint16_t aState, bool enable) {
    // The base class goes first because showBars and draw read the updated state.
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        showBars();
        drawView();
    }
}

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        // Saved now because mouseEvent overwrites event during the drag.
        const bool doubleClick = event.mouse.doubleClick;
        do {
            const TPoint local = makeLocal(event.mouse.where);
            // Stays the target when the mouse is beside the list or over an empty cell. Above or
            // below, evMouseAuto repeats the loop, so scrolling goes on while the mouse is held
            // still.
            int target = focused;
            if (local.y < 0)
                target = focused - 1;  // dragged above: scroll up
            else if (local.y >= size.y)
                target = focused + 1;
            else if (int item = itemAt(local); item >= 0)
                target = item;
            if (target != focused) focusItemNum(target);
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        // The range test keeps a double click on an empty list from selecting item 0.
        if (doubleClick && focused < range) selectItem(focused);
        clearEvent(event);
        return;
    }
    if (event.what == evMouseWheel) {
        if (range > 0) {
            // topItem moves by the same amount as the focus: top 20 and focus 25 moved by 3 become
            // 23 and 28, still row 5. It is set before focusItemNum, which then finds the item in
            // view and need not scroll.
            const int target = std::clamp(focused + wheelLines(event.mouse), 0, range - 1);
            // The view scrolls with the focus, which keeps its row, until an end is reached.
            if (numCols == 1)
                topItem = std::clamp(topItem + target - focused, 0, std::max(0, range - size.y));
            focusItemNum(target);
        }
        clearEvent(event);
        return;
    }
    if (event.what == evKeyDown) {
        if (event.keyDown.charCode() == ' ' && focused < range) {
            selectItem(focused);
            clearEvent(event);
            return;
        }
        int target;
        switch (event.keyDown.keyCode) {
            case kbUp:
                target = focused - 1;
                break;
            case kbDown:
                target = focused + 1;
                break;
            case kbRight:
                // Left and Right mean nothing in a single column, so the key is left uncleared for
                // other views.
                if (numCols == 1) return;
                target = focused + size.y;
                break;
            case kbLeft:
                if (numCols == 1) return;
                target = focused - size.y;
                break;
            case kbPgDn:
                target = focused + pageSize();
                break;
            case kbPgUp:
                target = focused - pageSize();
                break;
            // Home and End stay within the visible page; Ctrl-PgUp and Ctrl-PgDn go to the ends of
            // the list.
            case kbHome:
                target = topItem;
                break;
            case kbEnd:
                target = topItem + pageSize() - 1;
                break;
            case kbCtrlPgDn:
                target = range - 1;
                break;
            case kbCtrlPgUp:
                target = 0;
                break;
            default:
                return;
        }
        // Targets may lie outside the list, such as -1 for Up on item 0; they are clamped here,
        // and the key is consumed even if the focus stays put.
        focusItemNum(target);
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast) {
        void* from = event.message.infoPtr;
        // Absent bars are null, so without the first test a broadcast with a null infoPtr would
        // match one of them.
        if (from == nullptr || (from != hScrollBar && from != vScrollBar)) return;
        if (event.message.command == cmScrollBarClicked) {
            select();
        } else if (event.message.command == cmScrollBarChanged) {
            if (from == vScrollBar) {
                // Ends the echo of a change that focusItem itself made to the bar.
                if (vScrollBar->value != focused) focusItemNum(vScrollBar->value);
            } else {
                drawView();
            }
        }
    }
}

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aVScrollBar) {}

void TListBox::newList(std::unique_ptr<TCollection<std::string>> aList) {
    owned_ = std::move(aList);
    list_ = owned_.get();
    focused = 0;
    topItem = 0;
    setRange(list_ ? static_cast<int>(list_->count()) : 0);
}

void TListBox::newList(std::vector<std::string> items) {
    auto collection = std::make_unique<TCollection<std::string>>();
    for (std::string& s : items)
        collection->insert(std::make_unique<std::string>(std::move(s)));
    newList(std::move(collection));
}

void TListBox::setList(const TCollection<std::string>* aList) {
    // Passing the collection the box already owns must not free it; any other pointer, null
    // included, releases the owned one.
    if (aList != owned_.get()) owned_.reset();
    list_ = aList;
    focused = 0;
    topItem = 0;
    setRange(list_ ? static_cast<int>(list_->count()) : 0);
}

// Bounds are checked against the collection itself, since range is a separate count set through
// setRange.
std::string TListBox::getText(int item, int maxLen) {
    if (!list_ || item < 0 || static_cast<size_t>(item) >= list_->count() || maxLen <= 0) return {};
    return list_->at(static_cast<size_t>(item)).substr(0, static_cast<size_t>(maxLen));
}

void TListBox::getData(TDataRecord& record) const {
    record.emplace_back(static_cast<int32_t>(focused));
}

void TListBox::setData(const TDataRecord& record, size_t& pos) {
    if (pos >= record.size()) return;
    // An entry of another type leaves the focus alone but is still stepped over, so the views that
    // follow read their own entries.
    if (const auto* v = std::get_if<int32_t>(&record[pos])) focusItemNum(*v);
    ++pos;
}

}  // namespace tv
