// The busy-per-hour window: its title and find event, and Reload.

#include <gtest/gtest.h>

#include "busy_fixture.h"
#include "tv/core/keys.h"

namespace stats {
namespace {

using namespace tv;

TEST(BusyWindow, AnswersTheFindEventOfItsNode) {
    BusyFixture f;
    TBusyWindow* one = f.open(1);
    TBusyWindow* two = f.open(2);
    EXPECT_EQ(one->title, "Busy per Hour (Node 1)");
    EXPECT_EQ(one->number, wnNoNumber);
    EXPECT_TRUE(one->options & ofTileable);
    // The node travels as the command of the event, and message() returns the view that answered,
    // or null if none did.
    EXPECT_EQ(message(f.program.deskTop(), evFindBphWindow, 1, nullptr), one);
    EXPECT_EQ(message(f.program.deskTop(), evFindBphWindow, 2, nullptr), two);
    EXPECT_EQ(message(f.program.deskTop(), evFindBphWindow, 3, nullptr), nullptr);
    // Another class with the same number is not the query.
    EXPECT_EQ(message(f.program.deskTop(), evBroadcast, 1, nullptr), nullptr);
}

TEST(BusyWindow, TitleKeepsTheNodeInSightAtEveryWidth) {
    struct Case {
        int width;
        std::string title;  // with the blank either side
    };
    // The narrower the window, the more words are dropped, but never the number. The blanks tell
    // the forms apart: " Node 10 " does not occur in "(Node 10)".
    const std::vector<Case> cases = {
        {80, " Busy per Hour (Node 10) "},
        {32, " Busy (Node 10) "},
        {20, " Node 10 "},
        {10, " 10 "},
    };
    for (const Case& c : cases) {
        BusyFixture f;
        f.open(10, TRect(0, 0, c.width, 12));
        f.program.flushScreen();
        // The window's top edge is on screen row 1. The row is cut to the window's width so that
        // nothing drawn to its right can match.
        const std::string top = f.backend.row(1).substr(0, static_cast<size_t>(c.width));
        EXPECT_NE(top.find(c.title), std::string::npos) << c.width << ": " << top;
    }
}

TEST(BusyWindow, ReloadReadsTheDirectoryAgain) {
    BusyFixture f;
    f.writeMinutes({{14, 300}});
    TBusyWindow* window = f.open(1);
    f.writeMinutes({{14, 600}});
    // The file already says 600, but the window still shows what it read when opened: 300 of 600
    // minutes.
    EXPECT_EQ(window->chart->Hours[14], 50);
    window->Reload(f.dir.path(), f.today);
    EXPECT_EQ(window->chart->Hours[14], 100);
    // This directory does not exist. It is taken over all the same, and the hour falls to 0
    // instead of keeping the 100 read before.
    window->Reload(f.dir.path() + "elsewhere/", f.today);
    EXPECT_EQ(window->chart->directory, f.dir.path() + "elsewhere/");
    EXPECT_EQ(window->chart->Hours[14], 0);
}

}  // namespace
}  // namespace stats
