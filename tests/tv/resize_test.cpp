// The screen changing size under open windows and dialogs: what keeps its size,
// what grows, what stays reachable, and that a round trip restores every view.

#include <gtest/gtest.h>

#include <vector>

#include "tv/backends/memorybackend.h"
#include "tv/controls/button.h"
#include "tv/controls/listviewer.h"
#include "tv/controls/scrollbar.h"
#include "tv/controls/statictext.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"
#include "tv/windows/frame.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

// Runs a program on an in-memory screen through scripted size changes and compares the bounds of
// its views, and sometimes the drawn rows, with those from before. The helpers insert a fixed-size
// dialog or a window that grows, and collectBounds() flattens a view tree into a list that can be
// compared in one step. The desk refers into the program and the program to the backend, so the
// three members must keep their order. resize() ends its script with cmQuit, which makes run()
// return, and it may be called again for a further change.
struct ResizedDesk {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    TDeskTop& desk = *program.deskTop();

    // Runs the program over one screen size after another.
    void resize(const std::vector<TPoint>& sizes) {
        // An idle pass follows each size, so the script does not go straight from one size to the
        // next.
        for (TPoint s : sizes) {
            backend.pushResize(s);
            backend.pushIdle(1);
        }
        backend.pushEvent(TEvent::command(evCommand, cmQuit));
        program.run();
    }
};

// Bounds of every view below the desktop, depth first.
void collectBounds(const TView& view, std::vector<TRect>& out) {
    // The view itself comes before its subviews, so element 0 is always the view passed in; a test
    // relies on this to skip it. Two lists match only if the stacking order is the same too.
    out.push_back(view.getBounds());
    if (const auto* group = dynamic_cast<const TGroup*>(&view))
        group->forEachBackToFront([&](TView* v) { collectBounds(*v, out); });
}

// The demo's Controls dialog in small: static text, a list with its scroll bar, buttons.
TDialog* insertControls(TDeskTop& desk) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 62, 20), "Controls");
    // Set before the insertion, so the 0,0 origin given above is no more than a starting value.
    d->options |= ofCentered;
    d->insert(std::make_unique<TStaticText>(TRect(2, 2, 60, 4), "Every control"));
    auto* bar = d->insert(std::make_unique<TScrollBar>(TRect(58, 8, 59, 15)));
    auto* list = d->insert(std::make_unique<TListBox>(TRect(43, 8, 58, 15), 1, bar));
    list->newList({"Node 1", "Node 2"});
    d->insert(std::make_unique<TButton>(TRect(14, 16, 26, 18), "O~K~", cmOK, bfDefault));
    return desk.insert(std::move(d));
}

// Makes a window whose inside follows its size, unlike the parts of the dialog above.
TWindow* insertTextWindow(TProgram& program, const TRect& r) {
    auto w = std::make_unique<TWindow>(r, "Text", 1);
    w->standardScrollBar(sbHorizontal);
    w->standardScrollBar(sbVertical);
    // One cell is taken off each side for the frame: a 40 x 23 window gets an inner view of
    // TRect(1, 1, 39, 22).
    TRect inner = w->getExtent();
    inner.grow(-1, -1);
    // The right and bottom edges move with the window's, while the top left corner stays put.
    w->insert(std::make_unique<TView>(inner))->growMode = gfGrowHiX | gfGrowHiY;
    return program.insertWindow(std::move(w));
}

TEST(Resize, ADialogKeepsItsSizeOnANarrowScreenAndIsWholeAgainAfter) {
    ResizedDesk site;
    TDialog* dialog = insertControls(site.desk);
    // Without this flush the rows saved next would not yet show the dialog.
    site.program.flushScreen();
    const std::vector<std::string> before = site.backend.rows();
    std::vector<TRect> designed;
    collectBounds(*dialog, designed);

    // Two columns narrower than the dialog's 62.
    site.resize({{60, 20}});
    std::vector<TRect> narrow;
    collectBounds(*dialog, narrow);
    EXPECT_EQ(dialog->size, (TPoint{62, 20}));
    // Moved to the top left corner so that its title bar and close box stay on the screen.
    EXPECT_EQ(dialog->origin, (TPoint{0, 0}));
    // Element 0 is skipped because it is the dialog's own rectangle, which has moved. The others
    // are relative to their owner and must not change.
    EXPECT_TRUE(std::equal(narrow.begin() + 1, narrow.end(), designed.begin() + 1))
        << "the parts keep their places within the dialog";
    // The dialog's top line is in screen row 1 although its origin is 0,0, because the desktop
    // starts one row down.
    EXPECT_EQ(site.backend.row(1).substr(0, 6), "\xC9\xCD[\xFE]\xCD");

    site.resize({{80, 25}});
    std::vector<TRect> after;
    collectBounds(*dialog, after);
    EXPECT_EQ(after, designed);
    EXPECT_EQ(site.backend.rows(), before);
}

TEST(Resize, ARoundTripOverManySizesRestoresEveryView) {
    // Every trip must end at 80 x 25, the size the views were laid out for, or the comparison
    // below would mean nothing.
    const std::vector<std::vector<TPoint>> trips = {
        {{132, 50}, {60, 20}, {80, 25}},
        {{30, 8}, {2, 2}, {80, 25}},
        {{81, 26}, {79, 24}, {133, 51}, {17, 9}, {80, 25}},
    };
    for (const auto& trip : trips) {
        ResizedDesk site;
        insertTextWindow(site.program, TRect(2, 1, 52, 13));
        // One window is zoomed before the bounds are saved, so the trip has to bring back a zoomed
        // window as well as ordinary ones.
        insertTextWindow(site.program, TRect(33, 7, 79, 22))->zoom();
        insertTextWindow(site.program, TRect(44, 2, 76, 20));
        insertControls(site.desk);
        std::vector<TRect> designed;
        collectBounds(site.desk, designed);
        site.resize(trip);
        std::vector<TRect> after;
        collectBounds(site.desk, after);
        EXPECT_EQ(after, designed) << "over " << trip.size() << " sizes, first " << trip.front().x
                                   << "x" << trip.front().y;
    }
}

TEST(Resize, WindowsThatGrowFollowTheScreenAndStayWithinTheirLimits) {
    ResizedDesk site;
    TWindow* w = insertTextWindow(site.program, TRect(0, 0, 40, 23));
    site.resize({{120, 40}});
    // The window covered 40 of 80 columns and now covers 60 of 120. Its height goes from 23 to 38,
    // two rows less than the screen both times.
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 60, 38));
    // The frame's rectangle is relative to the window; it equals the window's here because that
    // one lies at 0,0.
    EXPECT_EQ(w->frame->getBounds(), TRect(0, 0, 60, 38));
    site.resize({{10, 5}});
    // Never smaller than a window may be; kept on the desktop from its top left corner.
    EXPECT_EQ(w->getBounds(), TRect(0, 0, TWindow::kMinWinSize.x, TWindow::kMinWinSize.y));
}

TEST(Resize, ACentredDialogLargerThanTheDesktopShowsItsTitleBar) {
    // Plain centring would give a negative origin, (30 - 62) / 2 = -16 on the second screen, and
    // push the title bar's left end out of view. These screens are small from the start, so no
    // resize event is involved.
    for (const TPoint screen : {TPoint{60, 20}, TPoint{30, 8}, TPoint{2, 2}}) {
        TMemoryBackend backend(screen);
        TProgram program(backend);
        TDialog* dialog = insertControls(*program.deskTop());
        EXPECT_EQ(dialog->origin, (TPoint{0, 0})) << screen.x << "x" << screen.y;
        EXPECT_EQ(dialog->size, (TPoint{62, 20})) << screen.x << "x" << screen.y;
    }
}

TEST(Resize, MovingADialogLargerThanTheDesktopKeepsItsSize) {
    ResizedDesk site;
    site.resize({{60, 20}});
    TDialog* dialog = insertControls(site.desk);
    // One step right, one down, then Enter to accept the move.
    for (uint16_t k : {kbRight, kbDown, kbEnter})
        site.backend.pushKey(k);
    site.backend.pushEvent(TEvent::command(evCommand, cmQuit));
    // The command has to come before the scripted keys, which mean a move only once it has
    // started; cmQuit stays last in the script.
    site.program.putEvent(TEvent::command(evCommand, cmResize));
    site.program.run();
    // Moved by 1,1 and still 62 x 20, though the screen is just 60 columns wide.
    EXPECT_EQ(dialog->getBounds(), TRect(1, 1, 63, 21));
}

}  // namespace
}  // namespace tv
