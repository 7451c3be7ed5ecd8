// Windows on the desktop: tiling, cascading, zoom, growth, colours and drawing.

#include <gtest/gtest.h>

#include "tv/backends/memorybackend.h"
#include "tv/controls/scrollbar.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/text/cp437.h"
#include "tv/windows/dialog.h"
#include "tv/windows/frame.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

// Checks how windows are arranged, resized, drawn and commanded on a desktop, without a real
// terminal. A memory backend of 80 x 25 cells carries a program whose desktop is 80 x 23 and
// starts at screen row 1. Tests add windows, then call the desktop or window directly, or queue
// keys, mouse events and commands in the backend and let the program work through them. Results
// are read from view bounds, the current window, enabled commands or the backend's cells. Input
// has to be queued before run or execView, since these return only when their loop ends.
struct WindowDesk {
    // Declared before the program that is built on it, so it is constructed first and destroyed
    // last.
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    TDeskTop& desk = *program.deskTop();

    // The new window goes in front of the earlier ones and becomes current. Ownership moves to the
    // program, so the returned pointer must not be used once the window is closed. Without
    // ofTileable, tile and cascade pass the window by.
    TWindow* addWindow(const TRect& r, bool tileable = true, std::string title = "W") {
        auto w = std::make_unique<TWindow>(r, std::move(title), wnNoNumber);
        if (tileable) w->options |= ofTileable;
        return static_cast<TWindow*>(program.insertWindow(std::move(w)));
    }
};

// Cells are handed out from the front window on, down a column and then to the next. Windows that
// do not divide evenly go to the right: three make a column of one and a column of two. Odd rows
// go to the lower cell, so 23 rows split at 11 into heights of 11 and 12.
TEST(DeskTop, TileSplitsTheExtentIntoColumnsOfRows) {
    struct Case {
        int windows;
        std::vector<TRect> expected;  // front window first
    };
    const std::vector<Case> cases = {
        {1, {TRect(0, 0, 80, 23)}},
        {2, {TRect(0, 0, 40, 23), TRect(40, 0, 80, 23)}},
        {3, {TRect(0, 0, 40, 23), TRect(40, 0, 80, 11), TRect(40, 11, 80, 23)}},
        {4,
         {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 11), TRect(40, 11, 80, 23)}},
    };
    for (const Case& c : cases) {
        WindowDesk site;
        std::vector<TWindow*> windows;
        // The newest window is in front, so it goes to the head of the list to match the order of
        // the expected bounds.
        for (int i = 0; i < c.windows; ++i)
            windows.insert(windows.begin(), site.addWindow(TRect(i, i, 30 + i, 10 + i)));
        site.desk.tile(site.desk.getExtent());
        for (int i = 0; i < c.windows; ++i)
            EXPECT_EQ(windows[i]->getBounds(), c.expected[i]) << c.windows << " windows, #" << i;
    }
}

// Four columns hold 2, 2, 3 and 3 windows; the desktop's 10 rows split into 5 + 5 or into 3 + 3 +
// 4.
TEST(DeskTop, TileGivesEveryWindowItsCellAlsoBelowTheSmallestSize) {
    // Ten windows on a 40x12 screen: cells of 10 columns by 3 to 5 rows. Windows kept
    // at their smallest size would cover each other's title bars.
    TMemoryBackend backend{TPoint{40, 12}};
    TProgram program{backend};
    std::vector<TRect> bounds;
    for (int i = 0; i < 10; ++i) {
        auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 10), "W", wnNoNumber);
        w->options |= ofTileable;
        program.insertWindow(std::move(w));
    }
    TDeskTop& desk = *program.deskTop();
    desk.tile(desk.getExtent());
    // The desktop's background is a subview too, so the cast lets only windows through.
    desk.forEach([&](TView* v) {
        if (dynamic_cast<TWindow*>(v) != nullptr) bounds.push_back(v->getBounds());
    });
    ASSERT_EQ(bounds.size(), 10u);
    // The two checks need each other: overlaps alone would miss a gap, and the area alone would
    // miss one cell covered twice while another stays bare.
    int area = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        area += bounds[i].width() * bounds[i].height();
        for (size_t j = i + 1; j < bounds.size(); ++j) {
            TRect overlap = bounds[i];
            overlap.intersect(bounds[j]);
            EXPECT_TRUE(overlap.empty()) << i << " " << j;
        }
    }
    EXPECT_EQ(area, desk.size.x * desk.size.y);  // and together they fill the desktop
}

TEST(DeskTop, TileAndCascadeLeaveWindowsThatAreNotTileable) {
    WindowDesk site;
    TWindow* fixed = site.addWindow(TRect(3, 3, 30, 12), false);
    TWindow* tiled = site.addWindow(TRect(5, 5, 40, 15));
    site.desk.tile(site.desk.getExtent());
    EXPECT_EQ(fixed->getBounds(), TRect(3, 3, 30, 12));
    // The fixed window takes no cell, so the only tileable one gets the whole desktop.
    EXPECT_EQ(tiled->getBounds(), TRect(0, 0, 80, 23));
    site.desk.cascade(site.desk.getExtent());
    EXPECT_EQ(fixed->getBounds(), TRect(3, 3, 30, 12));
}

// The offset counts from the back: the rearmost window fills the rectangle and the ones before it
// start at (1,1) and (2,2), which leaves the title bars behind them visible.
TEST(DeskTop, CascadeOffsetsEachWindowByOneKeepingTheLowerRightCorner) {
    WindowDesk site;
    TWindow* back = site.addWindow(TRect(0, 0, 20, 8));
    TWindow* middle = site.addWindow(TRect(0, 0, 20, 8));
    TWindow* front = site.addWindow(TRect(0, 0, 20, 8));
    site.desk.cascade(TRect(0, 0, 80, 23));
    EXPECT_EQ(back->getBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(middle->getBounds(), TRect(1, 1, 80, 23));
    EXPECT_EQ(front->getBounds(), TRect(2, 2, 80, 23));
}

// The stack is C, B, A from the front. cmNext has to send the front window to the back: B, A, C,
// then A, C, B, then C, B, A. Merely raising the second window would swap C and B for ever and not
// reach A. cmPrev goes the other way and brings the rearmost window, A, to the front.
TEST(DeskTop, NextAndPrevCycleThroughTheWindows) {
    WindowDesk site;
    TWindow* a = site.addWindow(TRect(0, 0, 20, 8), true, "A");
    TWindow* b = site.addWindow(TRect(1, 1, 21, 9), true, "B");
    TWindow* c = site.addWindow(TRect(2, 2, 22, 10), true, "C");
    ASSERT_EQ(site.desk.current, c);
    std::vector<TView*> seen;
    for (int i = 0; i < 3; ++i) {
        TEvent e = TEvent::command(evCommand, cmNext);
        site.desk.handleEvent(e);
        seen.push_back(site.desk.current);
        EXPECT_EQ(site.desk.first(), site.desk.current);
    }
    EXPECT_EQ(seen, (std::vector<TView*>{b, a, c}));
    TEvent e = TEvent::command(evCommand, cmPrev);
    site.desk.handleEvent(e);
    EXPECT_EQ(site.desk.current, a);
}

TEST(Window, ZoomFillsTheDesktopAndRestores) {
    WindowDesk site;
    TWindow* w = site.addWindow(TRect(5, 3, 45, 13));
    w->zoom();
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 23));
    w->zoom();
    EXPECT_EQ(w->getBounds(), TRect(5, 3, 45, 13));
}

TEST(Window, ChildrenFollowTheirGrowModesAndWindowsScaleWithTheScreen) {
    WindowDesk site;
    TWindow* w = site.addWindow(TRect(0, 0, 40, 10));
    auto* fixedChild = w->insert(std::make_unique<TView>(TRect(1, 1, 5, 2)));
    auto* stretched = w->insert(std::make_unique<TView>(TRect(1, 2, 39, 9)));
    stretched->growMode = gfGrowHiX | gfGrowHiY;
    // The window grows by 10 columns and 5 rows. The lower right corner of the stretched child
    // moves by the same amount, from (39,9) to (49,14), while a child without grow flags stays
    // put.
    w->locate(TRect(0, 0, 50, 15));
    EXPECT_EQ(fixedChild->getBounds(), TRect(1, 1, 5, 2));
    EXPECT_EQ(stretched->getBounds(), TRect(1, 2, 49, 14));
    EXPECT_EQ(w->frame->getBounds(), TRect(0, 0, 50, 15));

    // Relative growth: a window over the left half keeps the left half.
    w->locate(TRect(0, 0, 40, 23));
    site.backend.pushResize({120, 40});
    // No cmQuit is queued, so the idle limit is what ends run after the resize.
    site.backend.idleLimit = 1;
    site.program.run();
    EXPECT_EQ(site.desk.getBounds(), TRect(0, 1, 120, 39));
    // Bounds scale with the desktop: column 40 of 80 becomes 60 of 120, and row 23 of 23 becomes
    // 38 of 38.
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 60, 38));
}

// A view's colour number is looked up in its owner's palette, which gives a position in the
// application palette. Colour 6 leads to entry 13 through a window and to 37 through a dialog.
// Entries count from 1, hence the - 1 on the index.
TEST(Window, ColoursMapThroughWindowAndDialogPalettes) {
    WindowDesk site;
    auto* blue = site.addWindow(TRect(0, 0, 30, 10));
    auto* inBlue = blue->insert(std::make_unique<TView>(TRect(1, 1, 2, 2)));
    auto* dialog = site.desk.insert(std::make_unique<TDialog>(TRect(10, 5, 50, 15), "D"));
    auto* inDialog = dialog->insert(std::make_unique<TView>(TRect(1, 1, 2, 2)));
    const TPalette& app = appPalette(TAppPalette::color);
    // Colour 6: scroller text in a window, static text in a dialog.
    EXPECT_EQ(inBlue->mapColor(6), static_cast<uint8_t>(app[13 - 1]));
    EXPECT_EQ(inDialog->mapColor(6), static_cast<uint8_t>(app[37 - 1]));
    EXPECT_EQ(inDialog->mapColor(2), static_cast<uint8_t>(app[33 - 1]));
    EXPECT_EQ(inBlue->mapColor(9), kErrorAttr);  // beyond the window palette
    // getColor maps a pair, one colour in each byte: 02 in the high byte gives entry 33, 06 in the
    // low byte gives entry 37.
    EXPECT_EQ(inDialog->getColor(0x0206), static_cast<uint16_t>(app[33 - 1] << 8 | app[37 - 1]));
}

// A row has one character per cell, so an index into it is a screen column. The back window's
// right border runs down column 29; a blank there at screen row 6 shows that the front window's
// inside was drawn over it.
TEST(Window, DrawsFrameTitleIconsAndShadowInZOrder) {
    WindowDesk site;
    site.addWindow(TRect(0, 0, 30, 8), false, "Back");
    site.addWindow(TRect(10, 4, 40, 12), false, "Front");
    site.program.flushScreen();
    // Desktop starts at screen row 1.
    const std::string top = site.backend.row(5);
    EXPECT_EQ(top.substr(10, 30).front(), '\xC9');  // active: double line
    EXPECT_NE(top.find(" Front "), std::string::npos);
    EXPECT_EQ(top.substr(12, 3), "[\xFE]");
    EXPECT_EQ(site.backend.row(1).substr(0, 1), "\xDA");  // passive: single line
    EXPECT_NE(site.backend.row(1).find(" Back "), std::string::npos);
    // The front window covers the back one; its shadow darkens the cells right of it.
    EXPECT_EQ(site.backend.cell(29, 6).ch, ' ');
    // The front window ends before column 40, so columns 40 and 41 are the two cells of its
    // shadow.
    EXPECT_EQ(site.backend.cell(40, 7).attr, 0x08);
    EXPECT_EQ(site.backend.cell(41, 7).attr, 0x08);
}

// Without UTF-8 the terminal shows each cell's ASCII stand-in: the active window and
// the scroll position must still show.
TEST(Window, InAsciiTheActiveFrameAndTheScrollThumbStillShow) {
    WindowDesk site;
    site.addWindow(TRect(0, 0, 30, 8), false, "Back");
    TWindow* front = site.addWindow(TRect(10, 4, 40, 14), false, "Front");
    TScrollBar* bar = front->standardScrollBar(sbVertical);
    bar->setParams(50, 0, 100, 5, 1);
    site.program.flushScreen();
    auto ascii = [&](TPoint at) { return cp437::asciiFallback(site.backend.cell(at.x, at.y).ch); };

    const TPoint passiveTop{5, 1};  // the back window's top line, desktop row 0
    // Column 5 lies past the close icon in columns 2 to 4 and before the title, so both samples
    // are plain frame line.
    EXPECT_NE(ascii(front->makeGlobal({5, 0})), ascii(passiveTop));
    // The thumb's character appears once on the bar: the track has another.
    const char thumb = ascii(bar->makeGlobal({0, bar->getPos()}));
    int thumbs = 0;
    // The first and last cells of the bar are its arrows, so only the cells between them are
    // counted.
    for (int y = 1; y + 1 < bar->size.y; ++y)
        thumbs += ascii(bar->makeGlobal({0, y})) == thumb;
    EXPECT_EQ(thumbs, 1);
}

TEST(Window, CloseRemovesItAndSelectsTheNextWindow) {
    WindowDesk site;
    TWindow* a = site.addWindow(TRect(0, 0, 30, 8));
    site.addWindow(TRect(10, 4, 40, 12));
    site.backend.pushKey(kbEsc);  // unrelated key first
    site.backend.pushEvent(TEvent::command(evCommand, cmClose));
    site.backend.pushEvent(TEvent::command(evCommand, cmQuit));
    site.program.run();
    // Closing the current window hands the selection on without a further command.
    EXPECT_EQ(site.desk.current, a);
    EXPECT_EQ(site.desk.subviewCount(), 2);  // background and a
}

// Two steps right and one down move the bounds by (2,1); the size stays 20 x 7.
TEST(Window, KeyboardMoveWithArrowsAndEnter) {
    WindowDesk site;
    TWindow* w = site.addWindow(TRect(5, 5, 25, 12));
    for (uint16_t k : {kbRight, kbRight, kbDown, kbEnter})
        site.backend.pushKey(k);
    site.backend.pushEvent(TEvent::command(evCommand, cmQuit));
    // The command must come before the queued keys: it starts the move, and the move then reads
    // the arrows and Enter from the backend.
    TEvent e = TEvent::command(evCommand, cmResize);
    site.program.putEvent(e);
    site.program.run();
    EXPECT_EQ(w->getBounds(), TRect(7, 6, 27, 13));
}

// The press lands on the title row, clear of the close icon. The pointer travels from (10,6) to
// (14,9), so the window moves by (4,3) and keeps its size.
TEST(Window, MouseDragOnTheTitleMovesIt) {
    WindowDesk site;
    TWindow* w = site.addWindow(TRect(5, 5, 25, 12));
    // Screen row = desktop row + 1.
    site.backend.pushEvent(TEvent::mouseAt(evMouseDown, {10, 6}, mbLeftButton));
    site.backend.pushEvent(TEvent::mouseAt(evMouseMove, {14, 9}, mbLeftButton));
    site.backend.pushEvent(TEvent::mouseAt(evMouseUp, {14, 9}, 0));
    site.backend.pushEvent(TEvent::command(evCommand, cmQuit));
    site.program.run();
    EXPECT_EQ(w->getBounds(), TRect(9, 8, 29, 15));
}

// The zoom icon shows only on an active window, but its room is kept in the passive one as well.
// With wfZoom the number stands at column 23, left of the icon in 25 to 27; without it, at 27.
TEST(Window, TheNumberKeepsItsColumnWhenTheWindowBecomesActive) {
    struct Case {
        uint8_t flags;
        int column;  // within the 30 columns of the window
    };
    for (const Case c :
         {Case{wfMove | wfGrow | wfClose | wfZoom, 23}, Case{wfMove | wfClose, 27}}) {
        WindowDesk site;
        auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 8), "W", 3);
        w->flags = c.flags;
        TWindow* numbered = site.desk.insert(std::move(w));
        // A second window takes the selection, so the numbered one is first drawn passive.
        site.addWindow(TRect(40, 10, 70, 18));
        site.program.flushScreen();
        EXPECT_EQ(site.backend.row(1).find('3'), static_cast<size_t>(c.column)) << "passive";
        numbered->select();
        site.program.flushScreen();
        EXPECT_EQ(site.backend.row(1).find('3'), static_cast<size_t>(c.column)) << "active";
    }
}

// The set of enabled commands follows the flags of the current window, so it has to be worked out
// anew whenever the selection changes, including after a modal dialog or the last close.
TEST(Window, WindowCommandsAreEnabledOnlyWhileAWindowIsSelected) {
    struct Expect {
        const char* when;
        bool zoom, close, next, resize;
    };
    WindowDesk site;
    auto check = [&](const Expect& e) {
        EXPECT_EQ(site.program.commandEnabled(cmZoom), e.zoom) << e.when;
        EXPECT_EQ(site.program.commandEnabled(cmClose), e.close) << e.when;
        EXPECT_EQ(site.program.commandEnabled(cmNext), e.next) << e.when;
        // cmPrev shares the expectation of cmNext; both are enabled with just one window.
        EXPECT_EQ(site.program.commandEnabled(cmPrev), e.next) << e.when;
        EXPECT_EQ(site.program.commandEnabled(cmResize), e.resize) << e.when;
    };
    check({"no window", false, false, false, false});
    TWindow* w = site.addWindow(TRect(0, 0, 30, 8));
    check({"a window", true, true, true, true});
    auto fixed = std::make_unique<TWindow>(TRect(5, 5, 35, 13), "Fixed", wnNoNumber);
    // Without wfMove, wfGrow and wfZoom there is nothing to resize or zoom, but the window can
    // still be closed and cycled.
    fixed->flags = wfClose;
    TWindow* f = site.program.insertWindow(std::move(fixed));
    check({"a window that only closes", false, true, true, false});

    // A modal dialog on top: when it ends, the window under it has its commands again.
    site.backend.pushIdle(1);
    // Esc ends the dialog, so execView returns and the check sees the state after it.
    site.backend.pushKey(kbEsc);
    auto dialog = std::make_unique<TDialog>(TRect(10, 5, 40, 12), "D");
    site.desk.execView(dialog);
    check({"after a modal dialog", false, true, true, false});

    f->close();
    check({"the other window again", true, true, true, true});
    w->close();
    check({"every window closed", false, false, false, false});
}

}  // namespace
}  // namespace tv
