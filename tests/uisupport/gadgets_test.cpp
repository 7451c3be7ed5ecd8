// The clock and memory gadgets, the status-line hint and the application base.

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/recording_program.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/windows/window.h"
#include "uisupport/extapplication.h"
#include "uisupport/memoryfigure.h"

namespace uisupport {
namespace {

using namespace tv;

// Checks how the memory figure is fitted to its width, then drives a whole application on an
// in-memory screen. Its clock and memory gadgets get fixed values or mouse clicks directly, while
// resizing and the System Information box go through queued events and run(). Texts, positions
// and, for the clock, drawn cells are compared.
TEST(MemoryFigure, StepsTheUnitUpUntilTheNumberFits) {
    struct Case {
        uint64_t bytes;
        bool kilobytes;
        std::string expected;
    };
    // At width 7, 24696061952 bytes is too long even as 24117248K; one step later it is 23552M,
    // which fits. The form with a blank before the unit is longer, so 23552 MB goes on to 23 GB.
    const std::vector<Case> cases = {
        {123456, false, " 123456"},
        {1234567, false, "1234567"},
        {24696061952ull, false, " 23552M"},  // 24 GB: bytes need 11 cells
        {1ull << 62, false, "4194304T"},     // beyond every unit the number is shown whole
        {1023 * 1024, true, "1023 KB"},
        {24696061952ull, true, "  23 GB"},
        {0, true, "   0 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMemoryFigure(c.bytes, c.kilobytes, 7), c.expected) << c.bytes;
}

struct App {
    TMemoryBackend backend{TPoint{80, 25}};
    TExtApplication app{backend};
};

TEST(Gadgets, SitAtTheRightEndsOfMenuAndStatusLine) {
    App a;
    EXPECT_EQ(a.app.clock->getBounds(), TRect(71, 0, 80, 1));
    EXPECT_EQ(a.app.memory->getBounds(), TRect(73, 24, 80, 25));
    a.backend.pushResize({100, 30});
    // No quit command is queued; the limit on idle passes is what lets run() return once the
    // resize is handled.
    a.backend.idleLimit = 1;
    a.app.run();
    EXPECT_EQ(a.app.clock->getBounds(), TRect(91, 0, 100, 1));
    EXPECT_EQ(a.app.memory->getBounds(), TRect(93, 29, 100, 30));
}

TEST(Gadgets, ClockShowsTimeAndSwitchesToTheDateOnARightClick) {
    App a;
    platform::LocalDateTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 5;
    t.hour = 9;
    t.minute = 7;
    t.second = 4;
    a.app.clock->update(t);
    EXPECT_EQ(a.app.clock->text(), "09:07:04");
    TEvent click = TEvent::mouseAt(evMouseDown, {75, 0}, mbRightButton);
    a.app.clock->handleEvent(click);
    // No update() comes in between, so the clock must have kept the date it was given with the
    // time.
    EXPECT_EQ(a.app.clock->text(), "03-05-26");
    a.app.flushScreen();
    EXPECT_EQ(a.backend.row(0).substr(71), " 03-05-26");
    // Colour 2 of the application: the menu line's normal colour.
    EXPECT_EQ(a.backend.cell(75, 0).attr, static_cast<uint8_t>(appPalette(TAppPalette::color)[1]));
}

TEST(Gadgets, MemoryShowsBytesOrKilobytesAndIdleUpdatesBoth) {
    App a;
    a.app.memory->update(1234567);
    EXPECT_EQ(a.app.memory->text(), "1234567");
    TEvent right = TEvent::mouseAt(evMouseDown, {75, 24}, mbRightButton);
    a.app.memory->handleEvent(right);
    // 1234567 / 1024 is 1205.6, cut to 1205.
    EXPECT_EQ(a.app.memory->text(), "1205 KB");
    a.app.idle();
    EXPECT_EQ(a.app.memory->text(), formatMemoryFigure(platform::availableMemory(), true, 7));
    // Time and date are both 8 characters long, so this holds whatever the real clock says.
    EXPECT_EQ(a.app.clock->text().size(), 8u);
}

TEST(Gadgets, LeftClickOnMemoryOpensSystemInformation) {
    TMemoryBackend backend;
    Recording<TExtApplication> app(backend);
    backend.pushClick({75, 24}, mbLeftButton);
    backend.pushIdle(1);
    backend.pushKey(kbEnter);  // its default OK button
    // Queued behind the Enter that closes the box, so it reaches the application itself and ends
    // run().
    backend.pushEvent(TEvent::command(evCommand, cmQuit));
    app.run();
    ASSERT_FALSE(app.shots.empty());
    const ModalShot& box = app.shots.back();
    EXPECT_EQ(box.title, "System Information");
    EXPECT_EQ(box.bounds, TRect(10, 3, 70, 20));  // 60 x 17 centred on the 80 x 23 desktop
    EXPECT_EQ(app.deskTop()->subviewCount(), 1);  // only the background is left
}

TEST(StatusLine, HintNamesTheRunningSystem) {
    TExtStatusLine line(TRect(0, 24, 80, 25), {});
    EXPECT_EQ(line.hint(0), platform::systemName() + " \xB3");
    EXPECT_EQ(line.hint(5), line.hint(0));
}

}  // namespace
}  // namespace uisupport
