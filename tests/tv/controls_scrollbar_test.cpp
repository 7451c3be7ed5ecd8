// Scroll bars and scrollers: parts, auto-repeat, dragging, keys, notifications.

#include <gtest/gtest.h>

#include "tv/backends/memorybackend.h"
#include "tv/controls/scrollbar.h"
#include "tv/controls/scroller.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

// Counts cmScrollBarChanged and cmScrollBarClicked broadcasts.
class BarWatch : public TView {
  public:
    // Takes no space on the screen and listens to broadcasts alone, so it can sit in the window
    // without changing how keys or the mouse are routed.
    BarWatch() : TView(TRect(0, 0, 0, 0)) { eventMask = evBroadcast; }
    void handleEvent(TEvent& event) override {
        if (event.what != evBroadcast) return;
        if (event.message.command == cmScrollBarChanged) ++changed;
        if (event.message.command == cmScrollBarClicked) ++clicked;
    }
    int changed = 0;
    int clicked = 0;
};

struct BarSite {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    TWindow* window;
    TScrollBar* bar;  // vertical, 10 cells
    BarWatch* watch;

    BarSite() {
        window = program.insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 12), "W", 1));
        watch = window->insert(std::make_unique<BarWatch>());
        bar = window->insert(std::make_unique<TScrollBar>(TRect(29, 1, 30, 11)));
        // The arguments are value, minimum, maximum, page step and arrow step. The watch is
        // already in the window here and may count this first change, so tests of the changed
        // counter compare with a number taken beforehand.
        bar->setParams(50, 0, 100, 10, 1);
        backend.idleLimit = 3;
    }
    // Mouse down on a cell of the bar, the given number of auto-repeats, release.
    void hold(int y, int repeats) {
        const TPoint where = bar->makeGlobal({0, y});
        for (int i = 0; i < repeats; ++i)
            backend.pushEvent(TEvent::mouseAt(evMouseAuto, where, mbLeftButton));
        // The repeats and the release must be in the queue before the press is handled, since the
        // bar pulls them from the backend inside that one call. Without the release its loop would
        // have no normal end.
        backend.pushEvent(TEvent::mouseAt(evMouseUp, where, 0));
        TEvent down = TEvent::mouseAt(evMouseDown, where, mbLeftButton);
        window->handleEvent(down);
    }
};

TEST(ScrollBar, SetParamsClampsAndReportsOnlyChangedValues) {
    BarSite site;
    const int before = site.watch->changed;
    // 500 is clamped to 100 and reported once. Setting 100 again below changes nothing and so
    // sends nothing.
    site.bar->setParams(500, 0, 100, 10, 1);
    EXPECT_EQ(site.bar->value, 100);
    EXPECT_EQ(site.watch->changed, before + 1);
    site.bar->setValue(100);
    EXPECT_EQ(site.watch->changed, before + 1);
    // Shrinking the range pulls the value along, from 100 down to 40.
    site.bar->setRange(0, 40);
    EXPECT_EQ(site.bar->value, 40);
    // A maximum below the minimum is raised to the minimum, which leaves a range with the single
    // value 10 and clamps the 5 up to it.
    site.bar->setParams(5, 10, 3, 1, 1);  // max below min
    EXPECT_EQ(site.bar->minVal, 10);
    EXPECT_EQ(site.bar->maxVal, 10);
    EXPECT_EQ(site.bar->value, 10);
}

// Cells 0 and 9 are the arrows, and the track on either side of the indicator pages. The press
// itself counts as one step and each repeat adds another: three repeats on the up arrow give 50 -
// 1 - 3 = 46.
TEST(ScrollBar, ClicksStepByPartWithAutoRepeat) {
    struct Case {
        int y;
        int repeats;
        int expected;
    };
    // Value 50 of 0..100 puts the indicator at cell 1 + (50 * 7 + 50) / 100 = 5.
    const std::vector<Case> cases = {
        {0, 0, 49}, {9, 0, 51}, {0, 3, 46}, {9, 2, 53}, {2, 0, 40}, {7, 0, 60}, {7, 1, 70},
    };
    for (const Case& c : cases) {
        // A fresh site for each case, so that every one starts at 50 and counts its clicks from
        // zero.
        BarSite site;
        ASSERT_EQ(site.bar->getPos(), 5);
        site.hold(c.y, c.repeats);
        EXPECT_EQ(site.bar->value, c.expected) << "cell " << c.y << " repeats " << c.repeats;
        // One press sends one cmScrollBarClicked, however many repeats follow it.
        EXPECT_EQ(site.watch->clicked, 1);
    }
}

TEST(ScrollBar, PageRepeatStopsWhenTheIndicatorReachesTheMouse) {
    BarSite site;
    // At 70 the indicator is on cell 1 + (70 * 7 + 50) / 100 = 6, still short of the mouse. At 80
    // it is on 1 + (80 * 7 + 50) / 100 = 7, so three steps count and the remaining repeats do
    // nothing.
    site.hold(7, 10);
    // Pages of 10 carry the indicator to cell 7 (value 80), then the mouse is on it.
    EXPECT_EQ(site.bar->value, 80);
    EXPECT_EQ(site.bar->getPos(), 7);
}

// The first move takes the indicator from cell 5 to cell 8, the last one before the arrow. The
// second goes far past the end of the bar and must leave it there at the maximum instead of
// running on.
TEST(ScrollBar, DraggingTheIndicatorFollowsTheMouse) {
    BarSite site;
    const TPoint grab = site.bar->makeGlobal({0, 5});
    site.backend.pushEvent(TEvent::mouseAt(evMouseMove, grab + TPoint{0, 3}, mbLeftButton));
    site.backend.pushEvent(TEvent::mouseAt(evMouseMove, grab + TPoint{0, 20}, mbLeftButton));
    site.backend.pushEvent(TEvent::mouseAt(evMouseUp, grab + TPoint{0, 20}, 0));
    TEvent down = TEvent::mouseAt(evMouseDown, grab, mbLeftButton);
    site.window->handleEvent(down);
    EXPECT_EQ(site.bar->value, 100);
    EXPECT_EQ(site.bar->getPos(), 8);
}

TEST(ScrollBar, DrawsArrowsTrackAndIndicator) {
    BarSite site;
    site.program.flushScreen();
    const TPoint at = site.bar->makeGlobal({0, 0});
    std::string column;
    for (int y = 0; y < 10; ++y)
        column += static_cast<char>(site.backend.cell(at.x, at.y + y).ch);
    // Ten cells from the top: the up arrow, four cells of track, the indicator on cell 5, three
    // cells of track and the down arrow.
    EXPECT_EQ(column, "\x1E\xB1\xB1\xB1\xB1\xFE\xB1\xB1\xB1\x1F");
    // Colour 2 is for the arrows, 1 for the track and 3 for the indicator.
    EXPECT_EQ(site.backend.cell(at.x, at.y).attr, site.bar->mapColor(2));
    EXPECT_EQ(site.backend.cell(at.x, at.y + 1).attr, site.bar->mapColor(1));
    EXPECT_EQ(site.backend.cell(at.x, at.y + 5).attr, site.bar->mapColor(3));

    // Ten cells wide and one high makes the bar horizontal; the shape of the rectangle decides the
    // direction. Value 0 puts the indicator right next to the left arrow.
    auto* h = site.window->insert(std::make_unique<TScrollBar>(TRect(2, 11, 12, 12)));
    h->setParams(0, 0, 9, 1, 1);
    site.program.flushScreen();
    const TPoint hAt = h->makeGlobal({0, 0});
    EXPECT_EQ(site.backend.row(hAt.y).substr(hAt.x, 10),
              "\x11\xFE\xB1\xB1\xB1\xB1\xB1\xB1\xB1\x10");
}

// The bar does not have the focus, so a key reaches it only in the post-process phase. Each
// vertical case therefore sends the key twice, before and after setting ofPostProcess, and only
// the second may move the value.
TEST(ScrollBar, KeysWorkOnlyAsPostProcessViewOfAnActiveOwner) {
    struct Case {
        uint16_t key;
        int expected;
    };
    const std::vector<Case> vertical = {
        {kbUp, 49}, {kbDown, 51}, {kbPgUp, 40}, {kbPgDn, 60}, {kbCtrlPgUp, 0}, {kbCtrlPgDn, 100},
    };
    for (const Case& c : vertical) {
        BarSite site;
        TEvent e = TEvent::key(c.key);
        site.window->handleEvent(e);
        EXPECT_EQ(site.bar->value, 50) << "not post-process";
        site.bar->options |= ofPostProcess;
        e = TEvent::key(c.key);
        site.window->handleEvent(e);
        EXPECT_EQ(site.bar->value, c.expected) << std::hex << c.key;
        EXPECT_EQ(e.what, evNothing);
    }
    BarSite site;
    site.bar->options |= ofPostProcess;
    // Even as a post-process view the bar ignores keys while its window is inactive.
    site.window->setState(sfActive, false);
    TEvent e = TEvent::key(kbDown);
    site.window->handleEvent(e);
    EXPECT_EQ(site.bar->value, 50) << "inactive owner";

    // A horizontal bar has its own keys: Home and End go to the ends, where the vertical one uses
    // Ctrl with Page Up and Page Down.
    const std::vector<Case> horizontal = {
        {kbLeft, 49}, {kbRight, 51}, {kbCtrlLeft, 40}, {kbCtrlRight, 60}, {kbHome, 0}, {kbEnd, 100},
    };
    for (const Case& c : horizontal) {
        BarSite s;
        auto* h = s.window->insert(std::make_unique<TScrollBar>(TRect(2, 11, 12, 12)));
        h->setParams(50, 0, 100, 10, 1);
        // The site's vertical bar is left without the flag, so h is the only bar that can answer
        // the key.
        h->options |= ofPostProcess;
        TEvent k = TEvent::key(c.key);
        s.window->handleEvent(k);
        EXPECT_EQ(h->value, c.expected) << std::hex << c.key;
    }
}

TEST(Scroller, FollowsItsBarsAndSetsTheirRanges) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto* window = program.insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 12), "S", 1));
    TScrollBar* h = window->standardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = window->standardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = window->getExtent();
    // Taking off the border leaves a view of 28 by 10 cells.
    r.grow(-1, -1);
    auto* scroller = window->insert(std::make_unique<TScroller>(r, h, v));
    scroller->setLimit(100, 50);
    // The highest value is the limit less the size of the view, so at the maximum the last line is
    // on the last row. The page step is one less than the height, which keeps one line of the old
    // page in sight.
    EXPECT_EQ(h->maxVal, 100 - 28);
    EXPECT_EQ(v->maxVal, 50 - 10);
    EXPECT_EQ(v->pgStep, 9);
    // Moving the bar moves the scroller; scrollTo below goes the other way and must update the bar
    // too.
    v->setValue(7);
    EXPECT_EQ(scroller->delta, (TPoint{0, 7}));
    // Keys reach the bars as post-process views.
    TEvent e = TEvent::key(kbPgDn);
    window->handleEvent(e);
    EXPECT_EQ(scroller->delta, (TPoint{0, 16}));
    // End belongs to the horizontal bar, so only x moves, to its maximum of 72. Page Down before
    // it went to the vertical bar: 7 + 9 = 16.
    e = TEvent::key(kbEnd);
    window->handleEvent(e);
    EXPECT_EQ(scroller->delta, (TPoint{72, 16}));
    scroller->scrollTo(3, 500);
    EXPECT_EQ(scroller->delta, (TPoint{3, 40}));
    EXPECT_EQ(v->value, 40);
    // A smaller area clamps the position.
    scroller->setLimit(10, 5);
    // A limit of 10 by 5 fits into the view completely, so both maxima become 0.
    EXPECT_EQ(scroller->delta, (TPoint{0, 0}));
}

TEST(ScrollBar, WheelStepsThreeArrowSteps) {
    BarSite site;
    const TPoint over = site.bar->makeGlobal({0, 3});
    TEvent e = TEvent::wheelAt(over, mwDown);
    site.program.handleEvent(e);
    EXPECT_EQ(site.bar->value, 53);
    // The arguments are page step and arrow step. The wheel goes by the arrow step: 53 - 3 * 2 =
    // 47.
    site.bar->setStep(10, 2);
    e = TEvent::wheelAt(over, mwUp);
    site.program.handleEvent(e);
    EXPECT_EQ(site.bar->value, 47);
    EXPECT_EQ(site.watch->clicked, 0);  // the wheel selects nothing
}

// Seven passes make 350 ms, still within the delay. Eight reach 400 ms and the first repeat;
// twelve make 600 ms, with repeats at 400, 450, 500, 550 and 600, so 50 + 1 + 5 = 56.
TEST(ScrollBar, HoldingAnArrowRepeatsAfterTheDelayThenAtTheInterval) {
    struct Case {
        int idlePasses;  // of 50 ms each while the button is held
        int expected;
    };
    // The press steps once; repeats come at 400 ms, then every 50 ms.
    const std::vector<Case> cases = {{0, 51}, {7, 51}, {8, 52}, {9, 53}, {12, 56}};
    for (const Case& c : cases) {
        BarSite site;
        const TPoint arrow = site.bar->makeGlobal({0, 9});
        // The press is queued here instead of being handed to the window, so that the whole
        // sequence runs through the program's loop with its idle passes as the clock.
        site.backend.pushEvent(TEvent::mouseAt(evMouseDown, arrow, mbLeftButton));
        site.backend.pushIdle(c.idlePasses);
        site.backend.pushEvent(TEvent::mouseAt(evMouseUp, arrow, 0));
        // Returns once the queue is empty and the idle limit set by the site is used up.
        site.program.run();
        EXPECT_EQ(site.bar->value, c.expected) << c.idlePasses << " idle passes";
    }
}

TEST(Scroller, WheelScrollsThreeLinesWithinTheLimit) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto* window = program.insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 12), "S", 1));
    TScrollBar* v = window->standardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = window->getExtent();
    r.grow(-1, -1);
    auto* scroller = window->insert(std::make_unique<TScroller>(r, nullptr, v));
    // The view is ten lines high, so the offset can reach 15 - 10 = 5. The second wheel step stops
    // there instead of at 6, and the step back gives 2.
    scroller->setLimit(28, 15);  // five lines beyond the view
    const TPoint over = scroller->makeGlobal({5, 5});
    TEvent e = TEvent::wheelAt(over, mwDown);
    program.handleEvent(e);
    EXPECT_EQ(scroller->delta, (TPoint{0, 3}));
    EXPECT_EQ(v->value, 3);
    e = TEvent::wheelAt(over, mwDown);
    program.handleEvent(e);
    EXPECT_EQ(scroller->delta, (TPoint{0, 5}));
    e = TEvent::wheelAt(over, mwUp);
    program.handleEvent(e);
    EXPECT_EQ(scroller->delta, (TPoint{0, 2}));
    // Without a scroll bar the limit holds all the same.
    auto* bare = window->insert(std::make_unique<TScroller>(TRect(1, 1, 10, 4), nullptr, nullptr));
    // Three lines of view and a limit of four leave room for one line, so a step of three is cut
    // to 1. This scroller was inserted last and lies in front of the first one, which is why it
    // gets the wheel.
    bare->setLimit(9, 4);
    e = TEvent::wheelAt(bare->makeGlobal({1, 1}), mwDown);
    program.handleEvent(e);
    EXPECT_EQ(bare->delta, (TPoint{0, 1}));
}

}  // namespace
}  // namespace tv
