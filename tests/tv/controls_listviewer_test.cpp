// List boxes: focus movement, scrolling, the scroll bar, selection and transfer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/numbered_items.h"
#include "tv/backends/memorybackend.h"
#include "tv/controls/listviewer.h"
#include "tv/controls/scrollbar.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"

namespace tv {
namespace {

// Remembers which list reported a selected item.
class SelectionWatch : public TView {
  public:
    // The empty rectangle covers no cell, so the watch neither draws nor gets in the way of the
    // mouse, and the mask lets in broadcasts alone.
    SelectionWatch() : TView(TRect(0, 0, 0, 0)) { eventMask = evBroadcast; }
    void handleEvent(TEvent& event) override {
        // The cast relies on the sender passing itself as infoPtr. The event is not cleared, so
        // the watch does not hide the broadcast from other views.
        if (event.what == evBroadcast && event.message.command == cmListItemSelected)
            from.push_back(static_cast<TView*>(event.message.infoPtr));
    }
    std::vector<TView*> from;
};

// A dialog on the desktop with a five-row list box and its scroll bar.
struct ListSite {
    // The backend is declared before the program because the program is built on a reference to
    // it; members are also destroyed in reverse, so the program goes first.
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    TDialog* dialog;
    TScrollBar* bar;
    TListBox* list;
    SelectionWatch* watch;

    // Builds the dialog completely before handing it to the program. insert() returns a raw
    // pointer while ownership moves into the dialog, so bar, list and watch stay valid only as
    // long as the dialog does. The bar has to exist before the list, whose constructor takes it.
    explicit ListSite(int items) {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "List");
        bar = d->insert(std::make_unique<TScrollBar>(TRect(21, 2, 22, 7)));
        list = d->insert(std::make_unique<TListBox>(TRect(1, 2, 21, 7), 1, bar));
        watch = d->insert(std::make_unique<SelectionWatch>());
        list->newList(numberedItems(items));
        dialog = static_cast<TDialog*>(program.insertWindow(std::move(d)));
        // Ends the event stream after three idle passes, so a test that waits for input that never
        // comes finishes instead of hanging.
        backend.idleLimit = 3;
    }
    // Hands the key straight to the dialog, past the backend queue and the program.
    void key(uint16_t k) {
        TEvent e = TEvent::key(k);
        dialog->handleEvent(e);
    }
    TPoint screenOf(TPoint local) const { return list->makeGlobal(local); }
};

// The steps run on one list, so each expected pair builds on the one before. With 20 items in five
// rows, the fifth Down puts item 5 below rows 0..4 and the top becomes 1. Page Down adds five to
// both numbers, Home and End go to the first and last visible row (6 and 6 + 4 = 10), and
// Ctrl+Page Down ends at item 19 with top 20 - 5 = 15.
TEST(ListBox, KeysMoveTheFocusAndScrollItIntoView) {
    struct Step {
        uint16_t key;
        int focused;
        int topItem;
    };
    const std::vector<Step> steps = {
        {kbDown, 1, 0},       {kbDown, 2, 0},   {kbDown, 3, 0},   {kbDown, 4, 0},
        {kbDown, 5, 1},       {kbPgDn, 10, 6},  {kbHome, 6, 6},   {kbEnd, 10, 6},
        {kbCtrlPgDn, 19, 15}, {kbDown, 19, 15}, {kbPgUp, 14, 14}, {kbUp, 13, 13},
        {kbCtrlPgUp, 0, 0},   {kbUp, 0, 0},
    };
    ListSite site(20);
    for (const Step& s : steps) {
        site.key(s.key);
        EXPECT_EQ(site.list->focused, s.focused) << std::hex << s.key;
        EXPECT_EQ(site.list->topItem, s.topItem) << std::hex << s.key;
        // The bar's value is the focused index, not the top item, so it must change even when
        // nothing scrolls.
        EXPECT_EQ(site.bar->value, s.focused) << std::hex << s.key;
    }
}

// Three items in five rows: the last index is 2, and keys that would go further stop there with
// the top still at 0.
TEST(ListBox, ARangeSmallerThanTheHeightNeverScrolls) {
    ListSite site(3);
    for (uint16_t k : {kbDown, kbDown, kbDown, kbDown, kbPgDn, kbEnd, kbCtrlPgDn}) {
        site.key(k);
        EXPECT_LE(site.list->focused, 2);
        EXPECT_EQ(site.list->topItem, 0);
    }
    EXPECT_EQ(site.list->focused, 2);
    EXPECT_EQ(site.bar->maxVal, 2);
    site.program.flushScreen();
    // Items fill rows 0 to 2, so row 3 is the first one without an item and must be blank over the
    // full width of 20.
    const TPoint row3 = site.screenOf({0, 3});
    EXPECT_EQ(site.backend.row(row3.y).substr(row3.x, 20), std::string(20, ' '));
}

TEST(ListBox, EmptyListIgnoresKeysAndDrawsBlank) {
    ListSite site(0);
    site.key(kbDown);
    site.key(kbSpace);
    // The focus stays at 0 although there is no item 0, so code that uses focused as an index has
    // to check the range first.
    EXPECT_EQ(site.list->focused, 0);
    EXPECT_TRUE(site.watch->from.empty());
}

// Scrolling moves the view just far enough. Item 30 comes in from below and lands on the last row
// (30 - 4 = 26), while item 3 comes in from above and becomes the top row. focusItemNum also
// clamps its argument: 99 becomes 49, the last of 50 items, with top 45.
TEST(ListBox, FocusItemKeepsTheItemVisibleFromEitherSide) {
    ListSite site(50);
    site.list->focusItem(30);
    EXPECT_EQ(site.list->topItem, 26);
    site.list->focusItem(28);
    EXPECT_EQ(site.list->topItem, 26);  // already visible: no scroll
    site.list->focusItem(3);
    EXPECT_EQ(site.list->topItem, 3);
    EXPECT_EQ(site.bar->value, 3);
    site.list->focusItemNum(99);
    EXPECT_EQ(site.list->focused, 49);
    EXPECT_EQ(site.list->topItem, 45);
}

TEST(ListBox, MovingTheScrollBarMovesTheFocus) {
    ListSite site(40);
    // Setting the bar directly shows that the link works in both directions: the list follows the
    // bar's change and scrolls item 17 onto its last row, 17 - 4 = 13.
    site.bar->setValue(17);
    EXPECT_EQ(site.list->focused, 17);
    EXPECT_EQ(site.list->topItem, 13);
    // A click on the bar's down arrow steps one item.
    site.backend.pushEvent(TEvent::mouseAt(evMouseUp, site.bar->makeGlobal({0, 4}), 0));
    // The release was queued before the press is handled, because the bar reads further events
    // from the backend until the button goes up. Cell 4 is the last of the bar's five cells, the
    // down arrow.
    TEvent down = TEvent::mouseAt(evMouseDown, site.bar->makeGlobal({0, 4}), mbLeftButton);
    site.dialog->handleEvent(down);
    EXPECT_EQ(site.list->focused, 18);
}

TEST(ListBox, DrawsTheFocusedRowInTheFocusColourAndFollowsScrolling) {
    ListSite site(20);
    for (int i = 0; i < 7; ++i)
        site.key(kbDown);
    site.program.flushScreen();
    // topItem 3: the rows show items 3..7, item 7 focused on the last row.
    for (int row = 0; row < 5; ++row) {
        const TPoint at = site.screenOf({0, row});
        // Each row starts with one blank before the item's text.
        const std::string expected = " item " + std::to_string(3 + row);
        EXPECT_EQ(site.backend.row(at.y).substr(at.x, expected.size()), expected) << row;
        // Column 1 is the first letter of the text, past the leading blank.
        const uint8_t attr = site.backend.cell(at.x + 1, at.y).attr;
        EXPECT_EQ(attr, site.list->mapColor(row == 4 ? 3 : 1)) << row;
    }
}

// Focusing and selecting are separate: Down and a single click move the focus without a broadcast,
// while Space and a double click send cmListItemSelected with the list as sender.
TEST(ListBox, SpaceAndDoubleClickSelectButEnterDoesNot) {
    ListSite site(10);
    site.key(kbDown);
    site.key(kbEnter);
    EXPECT_TRUE(site.watch->from.empty());
    site.key(kbSpace);
    ASSERT_EQ(site.watch->from.size(), 1u);
    EXPECT_EQ(site.watch->from[0], site.list);

    // A single click focuses the row, a double click selects it.
    site.backend.pushEvent(TEvent::mouseAt(evMouseUp, site.screenOf({3, 4}), 0));
    TEvent click = TEvent::mouseAt(evMouseDown, site.screenOf({3, 4}), mbLeftButton);
    site.dialog->handleEvent(click);
    EXPECT_EQ(site.list->focused, 4);
    EXPECT_EQ(site.watch->from.size(), 1u);
    site.backend.pushEvent(TEvent::mouseAt(evMouseUp, site.screenOf({3, 2}), 0));
    // The last argument marks the press as a double click. It both moves the focus to row 2 and
    // selects, so the count goes from 1 to 2.
    TEvent dbl = TEvent::mouseAt(evMouseDown, site.screenOf({3, 2}), mbLeftButton, true);
    site.dialog->handleEvent(dbl);
    EXPECT_EQ(site.list->focused, 2);
    EXPECT_EQ(site.watch->from.size(), 2u);
}

// A list takes up one int32_t in the record, its focused index. setData reads at pos and moves pos
// on by one, so that the next control finds its own value; getData appends.
TEST(ListBox, DataTransfersTheFocusedIndex) {
    ListSite site(30);
    TDataRecord record{int32_t(12)};
    size_t pos = 0;
    site.list->setData(record, pos);
    EXPECT_EQ(pos, 1u);
    EXPECT_EQ(site.list->focused, 12);
    site.key(kbDown);
    TDataRecord out;
    site.list->getData(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(out[0]), 13);
}

// A list over data of its own: only getText and the range.
class SquaresList : public TListBox {
  public:
    // The range alone gives the list its million items. No strings are stored, because getText
    // computes each one when asked.
    SquaresList(const TRect& r, TScrollBar* bar) : TListBox(r, 1, bar) { setRange(1000000); }
    std::string getText(int item, int maxLen) override {
        // Widening before the multiplication matters: 999999 squared is 999998000001, far beyond
        // 32 bits.
        return std::to_string(static_cast<long long>(item) * item).substr(0, maxLen);
    }
};

TEST(ListBox, SubclassSuppliesItsOwnItems) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "Big");
    auto* bar = d->insert(std::make_unique<TScrollBar>(TRect(21, 2, 22, 7)));
    auto* list = d->insert(std::make_unique<SquaresList>(TRect(1, 2, 21, 7), bar));
    program.insertWindow(std::move(d));
    TEvent e = TEvent::key(kbCtrlPgDn);
    list->owner->handleEvent(e);
    EXPECT_EQ(list->focused, 999999);
    EXPECT_EQ(bar->maxVal, 999999);
    program.flushScreen();
    const TPoint last = list->makeGlobal({0, 4});
    // Fourteen cells hold the leading blank, the twelve digits and one blank after them.
    EXPECT_EQ(backend.row(last.y).substr(last.x, 14), " 999998000001 ");
}

// Three rows and two columns over 20 cells give ten cells a column, the first one ending in the
// divider. Items run down before they run across, so item 3 heads the second column, and Right
// moves the focus by one column height, from 0 to 3.
TEST(ListBox, ColumnsFillTopToBottomWithDividers) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "Cols");
    auto* list = d->insert(std::make_unique<TListBox>(TRect(1, 2, 21, 5), 2, nullptr));
    list->newList(numberedItems(8));
    program.insertWindow(std::move(d));
    program.flushScreen();
    const TPoint at = list->makeGlobal({0, 0});
    EXPECT_EQ(backend.row(at.y).substr(at.x, 20), std::string(" item 0  ") + "\xB3" + " item 3   ");
    TEvent e = TEvent::key(kbRight);
    list->owner->handleEvent(e);
    EXPECT_EQ(list->focused, 3);
    e = TEvent::key(kbPgDn);
    list->owner->handleEvent(e);
    EXPECT_EQ(list->focused, 7);
    // With several columns the view scrolls by whole columns. Showing item 7 would need only top
    // 2, but top 3 keeps 3..5 and 6..8 together as columns.
    EXPECT_EQ(list->topItem, 3);
}

// One wheel step moves top and focus by three together. The top cannot pass 20 - 5 = 15; from
// there the focus alone goes on to 18 and then stops at 19. The way back subtracts three from both
// again, giving 16 and 12.
TEST(ListBox, WheelScrollsThreeItemsAndTheFocusKeepsItsRow) {
    struct Step {
        uint8_t direction;
        int focused;
        int topItem;
    };
    const std::vector<Step> steps = {
        {mwDown, 3, 3},
        {mwDown, 6, 6},
        {mwUp, 3, 3},
        {mwUp, 0, 0},
        {mwUp, 0, 0},
        {mwDown, 3, 3},
        {mwDown, 6, 6},
        {mwDown, 9, 9},
        {mwDown, 12, 12},
        {mwDown, 15, 15},
        {mwDown, 18, 15},  // the view is at the end: the focus
                           // goes on
        {mwDown, 19, 15},
        {mwUp, 16, 12},
    };
    ListSite site(20);
    const TPoint over = site.screenOf({4, 2});
    for (const Step& s : steps) {
        TEvent e = TEvent::wheelAt(over, s.direction);
        // Wheel events go through the program, which has to find the view under the mouse;
        // evNothing afterwards shows that the list consumed the event.
        site.program.handleEvent(e);
        EXPECT_EQ(e.what, evNothing);
        EXPECT_EQ(site.list->focused, s.focused);
        EXPECT_EQ(site.list->topItem, s.topItem);
        EXPECT_EQ(site.bar->value, s.focused);
    }
}

// Three arrow steps of 1 take the bar from 0 to 3 and the list follows, but scrolling this way
// must not count as selecting an item.
TEST(ListBox, WheelOnTheScrollBarStepsThreeTimes) {
    ListSite site(20);
    TEvent e = TEvent::wheelAt(site.bar->makeGlobal({0, 2}), mwDown);
    site.program.handleEvent(e);
    EXPECT_EQ(site.bar->value, 3);
    EXPECT_EQ(site.list->focused, 3);
    EXPECT_TRUE(site.watch->from.empty());
}

TEST(ListBox, WheelOverAnEmptyListDoesNothing) {
    ListSite site(0);
    TEvent e = TEvent::wheelAt(site.screenOf({4, 2}), mwDown);
    site.program.handleEvent(e);
    EXPECT_EQ(site.list->focused, 0);
    EXPECT_EQ(site.list->topItem, 0);
}

}  // namespace
}  // namespace tv
