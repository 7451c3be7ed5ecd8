// Auto-repeat of a held mouse button, timed by a clock that may wrap.

#include "tv/backends/mouserepeat.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(MouseRepeat, RepeatsWhileHeldAtTheLastPlaceAndStopsOnRelease) {
    TMouseRepeat repeat;
    TEvent e;
    const uint32_t t0 = 0xFFFFFF00u;  // the clock wraps during the hold
    EXPECT_EQ(repeat.waitMs(50, t0), 50);
    EXPECT_FALSE(repeat.due(t0 + 1000, e)) << "no button held";

    repeat.observe(TEvent::mouseAt(evMouseDown, {3, 4}, mbLeftButton), t0);
    EXPECT_EQ(repeat.waitMs(50, t0 + 390), 10);
    EXPECT_FALSE(repeat.due(t0 + 399, e));
    repeat.observe(TEvent::mouseAt(evMouseMove, {5, 6}, mbLeftButton), t0 + 200);
    ASSERT_TRUE(repeat.due(t0 + 400, e));
    EXPECT_EQ(e.what, evMouseAuto);
    EXPECT_EQ(e.mouse.where, (TPoint{5, 6}));
    EXPECT_EQ(e.mouse.buttons, mbLeftButton);
    EXPECT_FALSE(repeat.due(t0 + 449, e));
    EXPECT_EQ(repeat.waitMs(50, t0 + 420), 30);
    EXPECT_TRUE(repeat.due(t0 + 450, e));
    // Late: the next one still comes an interval later, not in a burst.
    EXPECT_TRUE(repeat.due(t0 + 900, e));
    EXPECT_FALSE(repeat.due(t0 + 949, e));
    EXPECT_EQ(repeat.waitMs(50, t0 + 960), 0);

    repeat.observe(TEvent::mouseAt(evMouseUp, {5, 6}, 0), t0 + 960);
    EXPECT_FALSE(repeat.due(t0 + 2000, e));
    EXPECT_EQ(repeat.waitMs(50, t0 + 2000), 50);
}

TEST(MouseRepeat, ANewPressStartsTheDelayAgainAndResetForgetsTheButton) {
    TMouseRepeat repeat;
    TEvent e;
    repeat.observe(TEvent::mouseAt(evMouseDown, {1, 1}, mbLeftButton), 1000);
    repeat.observe(TEvent::mouseAt(evMouseDown, {1, 1}, mbLeftButton | mbRightButton), 1300);
    EXPECT_FALSE(repeat.due(1500, e));
    // Releasing one of two buttons keeps the other repeating.
    repeat.observe(TEvent::mouseAt(evMouseUp, {1, 1}, mbRightButton), 1600);
    ASSERT_TRUE(repeat.due(1700, e));
    EXPECT_EQ(e.mouse.buttons, mbRightButton);
    // Wheel notches and keys change nothing.
    repeat.observe(TEvent::wheelAt({1, 1}, mwDown), 1710);
    repeat.observe(TEvent::key(0x1C0D), 1720);
    EXPECT_TRUE(repeat.due(1750, e));
    repeat.reset();
    EXPECT_FALSE(repeat.due(5000, e));
}

}  // namespace
}  // namespace tv
