// Message and input boxes, run headless on a desktop.

#include <gtest/gtest.h>

#include "support/recording_program.h"
#include "support/screen.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "uisupport/messagebox.h"

namespace uisupport {
namespace {

using namespace tv;

// Runs message and input boxes against a memory backend and checks their result, layout and text.
// The calls block until the box ends, so the keys and clicks that end it are queued beforehand. A
// RecordingProgram keeps a shot of the screen for an idle turn, so an idle queued before the
// closing key captures the open box. Shots are indexed by screen row, one below the desktop row,
// and by column. Tests that need only the returned command or text use a plain TProgram.
TEST(MessageBox, OkAndCancelAreCentredOnRowSixOfTheBox) {
    TMemoryBackend backend;
    RecordingProgram site(backend);
    backend.pushIdle(1);
    backend.pushKey(kbEsc);
    const uint16_t result = MessageBoxHelp(*site.deskTop(), "\x03Sure?", {}, 0xC00, hcNoContext);
    EXPECT_EQ(result, cmCancel);
    // The shot is read by index below, so the test has to stop here if none was taken.
    ASSERT_FALSE(site.shots.empty());
    // The 40 x 9 box sits centred on the 80 x 23 desktop: screen (20, 8).
    const TRect box = centredOn(*site.deskTop(), 40, 9);
    EXPECT_EQ(box, TRect(20, 7, 60, 16));
    const int top = box.a.y + 1;  // screen row of the box's first row
    EXPECT_NE(site.shots[0].rows[top].find(" Warning "), std::string::npos);
    const std::string buttons = site.shots[0].rows[top + 6];
    // The buttons are 10 cells wide and start at columns 9 and 21 of the box, which leaves 9
    // columns free on either side. "OK" has 4 blanks before it, so it stands at screen column 20 +
    // 9 + 4 = 33; "Cancel" has 2 and stands at 43.
    EXPECT_EQ(buttons.find("OK"),
              static_cast<size_t>(box.a.x + 9 + 4));  // "OK" centred in 10 cells
    EXPECT_EQ(buttons.find("Cancel"), static_cast<size_t>(box.a.x + 21 + 2));
    EXPECT_NE(site.shots[0].rows[top + 2].find("Sure?"), std::string::npos);
}

// The first button has the focus when the box opens, so Enter alone gives cmOK, and one Tab or
// Right reaches Cancel. Esc gives cmCancel without touching a button.
TEST(MessageBox, EndsWithTheCommandOfTheButtonOrOkOnARightClick) {
    struct Case {
        const char* what;
        std::function<void(TMemoryBackend&)> script;
        uint16_t expected;
    };
    const std::vector<Case> cases = {
        {"Enter on the first button", [](TMemoryBackend& b) { b.pushKey(kbEnter); }, cmOK},
        {"Tab to Cancel, Enter",
         [](TMemoryBackend& b) {
             b.pushKey(kbTab);
             b.pushKey(kbEnter);
         },
         cmCancel},
        {"Right to Cancel, Space",
         [](TMemoryBackend& b) {
             b.pushKey(kbRight);
             b.pushKey(kbSpace);
         },
         cmCancel},
        {"right click anywhere",
         [](TMemoryBackend& b) {
             // This spot is on the box's text row, not on a button, so the cmOK comes from the
             // right click itself.
             b.pushClick({30, 10}, mbRightButton);
         },
         cmOK},
        {"Esc", [](TMemoryBackend& b) { b.pushKey(kbEsc); }, cmCancel},
    };
    for (const Case& c : cases) {
        // A fresh backend and program for each case keep leftover input and views out of the next
        // one.
        TMemoryBackend backend;
        TProgram program(backend);
        c.script(backend);
        EXPECT_EQ(MessageBoxHelp(*program.deskTop(), "Go on?", {}, 0xC00, hcNoContext), c.expected)
            << c.what;
    }
}

TEST(MessageBox, SubstitutesParametersAndAddsHelpWithAContext) {
    TMemoryBackend backend;
    RecordingProgram site(backend);
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    // A help context other than hcNoContext is what brings up the Help button checked below.
    MessageBoxHelp(*site.deskTop(), "%s has %d bytes", {std::string("X.LOG"), int32_t(0)}, 0x401,
                   7);
    ASSERT_FALSE(site.shots.empty());
    // The rows are joined because only the presence of the text matters here; the line break keeps
    // a match from running over from one row into the next.
    const std::string all = [&] {
        std::string s;
        for (const auto& r : site.shots[0].rows)
            s += r + "\n";
        return s;
    }();
    EXPECT_NE(all.find("X.LOG has 0 bytes"), std::string::npos);
    EXPECT_NE(all.find(" Error "), std::string::npos);
    EXPECT_NE(all.find("Help"), std::string::npos);
}

// Arrow keys move the text although the button has the focus, so Enter at the end still presses
// OK. The box starts at desktop row 0, so its third row, the first with text, is screen row 3.
TEST(MessageBox, TextLongerThanTheBoxScrollsWhileTheButtonKeepsTheFocus) {
    TMemoryBackend backend;
    RecordingProgram site(backend);
    // A 40 x 10 box has four text rows (screen rows 3-6) for eight lines.
    const TRect bounds(0, 0, 40, 10);
    backend.pushIdle(1);
    // Four steps bring L5 to L8 into view; the other six must change nothing and must not be
    // stored up, or the single Up afterwards would not show L4 at the top.
    for (int i = 0; i < 10; ++i)
        backend.pushKey(kbDown);  // stops at the last line
    backend.pushIdle(1);
    backend.pushKey(kbUp);
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    const uint16_t result =
        MessageBoxRectHelp(*site.deskTop(), bounds, "L1\rL2\rL3\rL4\rL5\rL6\rL7\rL8", {},
                           mfInformation | mfOKButton, hcNoContext);
    EXPECT_EQ(result, cmOK);
    // One shot for each queued idle: before scrolling, at the end, and one line back up.
    ASSERT_EQ(site.shots.size(), 3u);
    const std::vector<std::string> firstRows[3] = {
        {"L1", "L2", "L3", "L4"}, {"L5", "L6", "L7", "L8"}, {"L4", "L5", "L6", "L7"}};
    for (size_t shot = 0; shot < 3; ++shot)
        for (size_t row = 0; row < 4; ++row)
            EXPECT_EQ(site.shots[shot].rows[3 + row].substr(2, 2), firstRows[shot][row])
                << "shot " << shot << ", row " << row;
    // The bar's arrows sit on the box's right edge.
    EXPECT_EQ(site.shots[0].rows[3][38], '\x1E');
    EXPECT_EQ(site.shots[0].rows[6][38], '\x1F');
}

// Four lines in four rows is the largest text that needs no bar. Column 38, where a scrolling box
// has its arrows, then shows the plain frame line.
TEST(MessageBox, TextThatFitsHasNoScrollBar) {
    TMemoryBackend backend;
    RecordingProgram site(backend);
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    MessageBoxRectHelp(*site.deskTop(), TRect(0, 0, 40, 10), "L1\rL2\rL3\rL4", {},
                       mfInformation | mfOKButton, hcNoContext);
    ASSERT_FALSE(site.shots.empty());
    EXPECT_EQ(site.shots[0].rows[6].substr(2, 2), "L4");
    for (int row = 3; row <= 6; ++row)
        EXPECT_EQ(site.shots[0].rows[static_cast<size_t>(row)][38], '\xB3') << row;
}

// The box grows only as far as the message needs: first wider, then taller, never beyond
// the 80 x 23 desktop.
TEST(MessageBox, FitGrowsTheBoxUntilTheWholeMessageShows) {
    // The text gets the box's width less 4 and its height less 6.
    struct Case {
        const char* what;
        std::string message;
        TPoint size;
        bool whole;
    };
    // A path has no blank to break at.
    const std::string path = "/srv/" + std::string(120, 'p') + "/CALL.TXT";
    // The path is 5 + 120 + 9 = 134 characters, two rows of 67, hence width 71. On the full width
    // of 80, 400 characters need 6 rows, hence height 12. At height 23 there is room for 17 rows
    // of 76, or 1292 characters, so 2400 cannot all show.
    const std::vector<Case> cases = {
        {"fits the standard box", "Saved as /srv/CALL.TXT", {40, 9}, true},
        // "Saved as" in the first of its three rows, the path in two of 67 columns.
        {"wider", "Saved as " + path, {71, 9}, true},
        // Six lines of 76 columns.
        {"as wide as the desktop, then taller", std::string(400, 'w'), {80, 12}, true},
        {"never taller than the desktop", std::string(2400, 'w'), {80, 23}, false},
    };
    for (const Case& c : cases) {
        TMemoryBackend backend;
        RecordingProgram site(backend);
        backend.pushIdle(1);
        backend.pushKey(kbEnter);
        // The message goes in as a parameter, so the box has to be sized by the text after
        // substitution, not by the two characters of the format.
        EXPECT_EQ(MessageBoxFitHelp(*site.deskTop(), "%s", {c.message}, mfInformation | mfOKButton,
                                    hcNoContext),
                  cmOK)
            << c.what;
        ASSERT_EQ(site.shots.size(), 1u) << c.what;
        EXPECT_EQ(site.shots[0].bounds.b - site.shots[0].bounds.a, c.size) << c.what;
        EXPECT_EQ(screenShowsWrapped(site.shots[0].rows, c.message), c.whole) << c.what;
    }
}

// The text is both input and output: it starts as "1" and is written back only on cmOK. It opens
// selected, so the first typed character replaces it, while End drops the selection and lets
// typing append. From the input line, the first Tab reaches OK and the second Cancel.
TEST(InputBox, KeepsTheTextUnlessConfirmed) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        uint16_t expected;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"typing replaces the selected text", {'2', '7', kbEnter}, cmOK, "27"},
        {"appended after End", {kbEnd, '2', kbEnter}, cmOK, "12"},
        {"typed and Esc", {'2', '7', kbEsc}, cmCancel, "1"},
        {"typed and Cancel", {'9', kbTab, kbTab, kbEnter}, cmCancel, "1"},
        {"confirmed unchanged", {kbEnter}, cmOK, "1"},
    };
    for (const Case& c : cases) {
        TMemoryBackend backend;
        TProgram program(backend);
        for (uint16_t k : c.keys)
            backend.pushKey(k);
        std::string text = "1";
        EXPECT_EQ(InputBoxHelp(*program.deskTop(), "Busy per hour", "Node ", text, 3, hcNoContext),
                  c.expected)
            << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

// The tildes mark the label's hot key and take no column, so "~N~ode " counts as 5 wide.
TEST(InputBox, PlacesLabelInputAndButtonsAsLaidOut) {
    TMemoryBackend backend;
    RecordingProgram site(backend);
    backend.pushIdle(1);
    backend.pushKey(kbEsc);
    std::string text = "1";
    InputBoxHelp(*site.deskTop(), "Multiline Watcher", "~N~ode ", text, 3, hcNoContext);
    ASSERT_FALSE(site.shots.empty());
    const TRect box = centredOn(*site.deskTop(), 60, 8);
    const int top = box.a.y + 1;
    EXPECT_NE(site.shots[0].rows[top].find(" Multiline Watcher "), std::string::npos);
    // The 60 x 8 box starts at screen column 10, so "Node" is expected at 13 and the digit at 20.
    EXPECT_EQ(site.shots[0].rows[top + 2].find("Node"),
              static_cast<size_t>(box.a.x + 3));  // a label indents by one
    // Input line from column label width + 4: its first cell is the scroll-arrow margin.
    EXPECT_EQ(site.shots[0].rows[top + 2].find('1'), static_cast<size_t>(box.a.x + 5 + 4 + 1));
    // The buttons are placed from the right edge, at columns 36 and 48 of the box. With the
    // captions centred in 10 cells, "OK" stands at screen column 50 and "Cancel" at 60.
    EXPECT_EQ(site.shots[0].rows[top + 5].find("OK"), static_cast<size_t>(box.a.x + 60 - 24 + 4));
    EXPECT_EQ(site.shots[0].rows[top + 5].find("Cancel"),
              static_cast<size_t>(box.a.x + 60 - 12 + 2));
}

}  // namespace
}  // namespace uisupport
