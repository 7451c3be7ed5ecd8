// Menu bar and boxes: opening, keyboard and mouse navigation, key bindings, drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_program.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/menus/menu.h"

namespace tv {
namespace {

// The tests compare these numbers with the list of commands that reached the program, so they have
// to differ from one another. cmBusy belongs to an item that is disabled from the start, and no
// expected list contains it.
enum : uint16_t {
    cmAbout = 100,
    cmShell = 101,
    cmShowLogs = 120,
    cmReRead = 123,
    cmOutbound = 130,
    cmBusy = 131,
    cmWatch = 132,
    cmAlpha = 140,
    cmBeta = 141,
    // The desktop consumes cmNext and cmPrev itself, and cmClose is disabled while no
    // window is open; these reach the program.
    cmNextWin = 150,
    cmPrevWin = 151,
    cmCloseWin = 152,
};

// One help context for the Viewer entry on the bar and two for items inside its box, so that a
// test can tell which level supplied the current one.
constexpr uint16_t hcViewer = 1000;
constexpr uint16_t hcShowLogs = 1001;
constexpr uint16_t hcReRead = 1002;

// Builds the code of a typed letter, with the scan code in the high byte and the character in the
// low byte: 's' gives 0x1F73. The cast to uint8_t keeps a negative char from spreading set bits
// over the scan code.
uint16_t letterKey(char c) {
    return static_cast<uint16_t>(scanCodeOfLetter(c) << 8 | static_cast<uint8_t>(c));
}

// Bar: " ≡ " at 1-3, " Viewer " at 4-11, " Window " at 12-19, " Help " at 20-25.
std::unique_ptr<TMenu> testMenu() {
    // Made ahead of the menu so that its flag can be set before it goes in.
    TMenuItem busy = menuItem("~B~usy per hour", cmBusy, kbCtrlF10, hcNoContext, "Ctrl+F10");
    busy.disabled = true;
    // The tests rely on this order. A box dropped from the bar has its frame on row 1, so the item
    // with index n is on row 2 + n: in Viewer, "Outbound" has index 3 and is on row 5, "Busy per
    // hour" on row 7 and "Watch line" on row 8. Separators count as rows. Adding or moving an item
    // shifts the rows, the mouse positions and the results of the arrow keys below.
    return makeMenu({
        subMenu("~\xF0~", 0,
                {menuItem("~A~bout", cmAbout, kbNoKey), menuItem("~D~OS shell", cmShell, kbNoKey),
                 menuItem("Exit", cmQuit, kbAltX, hcNoContext, "Alt+X")}),
        subMenu(
            "~V~iewer", 0,
            {menuItem("Show ~L~og's", cmShowLogs, kbF3, hcShowLogs, "F3"),
             menuItem("~R~eRead Log's", cmReRead, kbCtrlF3, hcReRead, "Ctrl+F3"), menuSeparator(),
             menuItem("~O~utbound", cmOutbound, kbAltO, hcNoContext, "Alt+O"), menuSeparator(),
             busy, menuItem("~W~atch line", cmWatch, kbAltF10, hcNoContext, "Alt+F10")},
            hcViewer),
        subMenu(
            "~W~indow", 0,
            {menuItem("Next Window", cmNextWin, kbTab, hcNoContext, "TAB"),
             menuItem("Prev.Window", cmPrevWin, kbShiftTab, hcNoContext, "Shift+TAB"),
             menuSeparator(),
             subMenu("~M~ore", 0,
                     {menuItem("~A~lpha", cmAlpha, kbNoKey), menuItem("~B~eta", cmBeta, kbNoKey)}),
             menuItem("~C~lose", cmCloseWin, kbAltF3, hcNoContext, "Alt+F3")}),
        menuItem("~H~elp", cmHelp, kbNoKey),
    });
}

// The program under the test menu, recording the commands that reach it and what the
// screen showed at each idle pass.
struct MenuScreen {
    // The backend and the program already exist when this body runs, since members are built
    // before it. The bar takes its width from the backend.
    MenuScreen() {
        program.setMenuBar(
            std::make_unique<TMenuBar>(TRect(0, 0, backend.size().x, 1), testMenu()));
        program.recordEveryIdle = true;
        program.recordCommands = true;
    }
    TMenuView& bar() const { return *program.menuBar(); }

    // Must stay above the program, which is built from it. Members are destroyed in reverse order,
    // so the backend also outlives the program.
    TMemoryBackend backend{TPoint{80, 25}};
    RecordingProgram program{backend};

    void run(const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys)
            backend.pushKey(k);
        runScript();
    }
    // The limit counts on from the idle passes already made, so earlier ones do not use it up.
    void runScript() {
        backend.idleLimit = backend.idlePasses + 2;
        program.run();
    }
};

// A screen row holds one cp437 byte per cell, so a column is also an index into the string.
std::string boxRow(const std::string& row, int x, int width) {
    return row.substr(x, width);
}
std::string line(int n) {
    return std::string(n, '\xC4');
}
// One item row of a box: frame, blank, name, blanks, right text, blank, frame.
std::string itemRow(const std::string& name, const std::string& right, int width) {
    // The 4 stands for two frame characters and two blanks. For "Show Log's" and "F3" in a box 27
    // wide the padding is 27 - 4 - 12 = 11. A text too long for the width gets none, because a
    // negative count would turn into a huge length.
    const int pad = width - 4 - static_cast<int>(name.size() + right.size());
    return "\xB3 " + name + std::string(std::max(pad, 0), ' ') + right + " \xB3";
}

TEST(MenuBar, DrawsItemsWithHotkeysInTheMenuColours) {
    MenuScreen site;
    // Draws without running the event loop, so the bar is seen closed with nothing selected.
    site.program.flushScreen();
    const std::string bar = site.backend.row(0);
    EXPECT_EQ(bar.substr(0, 27), "  \xF0  Viewer  Window  Help  ");
    // Normal text 0x70, hotkey 0x74 (application entries 2 and 4).
    EXPECT_EQ(site.backend.cell(5, 0).attr, 0x74);  // V
    EXPECT_EQ(site.backend.cell(6, 0).attr, 0x70);  // i
    EXPECT_EQ(site.backend.cell(4, 0).attr, 0x70);
    // Far to the right of "Help", which ends at column 25: the empty part of the bar has the
    // normal colour as well.
    EXPECT_EQ(site.backend.cell(60, 0).attr, 0x70);
}

// Each pushIdle in a script makes the program idle once at that point, and the recorder keeps a
// picture of the screen. idleShots[0] therefore shows the state after F10 and idleShots[1] the
// state after the first Enter.
TEST(MenuBar, F10OpensTheBarOnTheFirstItemAndEnterDropsItsBox) {
    MenuScreen site;
    site.backend.pushKey(kbF10);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEnter);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbDown);
    site.backend.pushKey(kbEnter);
    site.runScript();

    // Fatal on purpose: the lines below index the shots, which would be out of range if the script
    // ended early.
    ASSERT_GE(site.program.idleShots.size(), 2u);
    const auto& barOpen = site.program.idleShots[0].rows;
    EXPECT_EQ(barOpen[1].substr(0, 10), std::string(10, '\xB0'));  // nothing dropped yet
    const auto& dropped = site.program.idleShots[1].rows;
    // The system menu drops below "≡" at column 1: 9 + 2 + 5 ("Alt+X") + 4 wide.
    EXPECT_EQ(boxRow(dropped[1], 1, 15), "\xDA" + line(13) + "\xBF");
    EXPECT_EQ(boxRow(dropped[2], 1, 15), "\xB3 About       \xB3");
    EXPECT_EQ(boxRow(dropped[3], 1, 15), itemRow("DOS shell", "", 15));
    EXPECT_EQ(boxRow(dropped[4], 1, 15), "\xB3 Exit  Alt+X \xB3");
    EXPECT_EQ(boxRow(dropped[5], 1, 15), "\xC0" + line(13) + "\xD9");
    // The box opened on "About", and Down moved to the second item before Enter chose it.
    EXPECT_EQ(site.program.commands, std::vector<uint16_t>{cmShell});
    // Closed again: no box left in the program, nothing selected on the bar.
    EXPECT_EQ(site.program.subviewCount(), 3);
    EXPECT_EQ(site.bar().currentIndex, -1);
}

TEST(MenuBar, AltHotkeyDropsThatMenu) {
    struct Case {
        uint16_t key;
        int boxX;
        std::string firstItem;
    };
    const std::vector<Case> cases = {
        {kbAltSpace, 1, "\xB3 About"},
        {kbAltV, 4, "\xB3 Show Log's"},
        {kbAltW, 12, "\xB3 Next Window"},
    };
    // The box drops at the left edge of its bar entry, which is why the expected columns are 1, 4
    // and 12. The two Esc keys first close the box and then the bar, so that no command results.
    for (const Case& c : cases) {
        MenuScreen site;
        site.backend.pushKey(c.key);
        site.backend.pushIdle(1);
        site.backend.pushKey(kbEsc);
        site.backend.pushKey(kbEsc);
        site.runScript();
        ASSERT_FALSE(site.program.idleShots.empty());
        const auto& shot = site.program.idleShots[0].rows;
        // The cast is needed where char is signed: the frame corner would otherwise be negative
        // and never equal 0xDA.
        EXPECT_EQ(static_cast<uint8_t>(shot[1][c.boxX]), 0xDA) << c.firstItem;
        EXPECT_EQ(shot[2].substr(c.boxX, c.firstItem.size()), c.firstItem);
        EXPECT_TRUE(site.program.commands.empty()) << c.firstItem;
    }
}

TEST(MenuBox, DrawsSeparatorsShortcutsSubmenuMarksAndShadow) {
    MenuScreen site;
    // Esc closes the Viewer box but leaves the bar open on Viewer, so Right and Enter then drop
    // the Window box for the second picture.
    site.backend.pushKey(kbAltV);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEsc);
    site.backend.pushKey(kbRight);
    site.backend.pushKey(kbEnter);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEsc);
    site.backend.pushKey(kbEsc);
    site.runScript();
    ASSERT_GE(site.program.idleShots.size(), 2u);

    // Viewer: the longest line is "Busy per hour" + gap + "Ctrl+F10": 23 + 4 = 27 wide.
    const auto& viewer = site.program.idleShots[0].rows;
    EXPECT_EQ(boxRow(viewer[2], 4, 27), itemRow("Show Log's", "F3", 27));
    EXPECT_EQ(boxRow(viewer[3], 4, 27), itemRow("ReRead Log's", "Ctrl+F3", 27));
    EXPECT_EQ(boxRow(viewer[7], 4, 27), itemRow("Busy per hour", "Ctrl+F10", 27));
    // Row 4 is the separator with index 2. Its ends are tee pieces that join the frame, unlike the
    // plain sides of an item row.
    EXPECT_EQ(boxRow(viewer[4], 4, 27), "\xC3" + line(25) + "\xB4");
    EXPECT_EQ(boxRow(viewer[9], 4, 27), "\xC0" + line(25) + "\xD9");

    // Window, dropped after moving right on the bar: the submenu mark at the right.
    // "Prev.Window" + gap + "Shift+TAB" is the longest: 22 + 4 wide.
    const auto& window = site.program.idleShots[1].rows;
    EXPECT_EQ(boxRow(window[1], 12, 26), "\xDA" + line(24) + "\xBF");
    EXPECT_EQ(boxRow(window[3], 12, 26), "\xB3 Prev.Window  Shift+TAB \xB3");
    // An item with a submenu shows the mark where others show their shortcut, and it is aligned to
    // the right in the same way.
    EXPECT_EQ(boxRow(window[5], 12, 26), itemRow("More", "\x10", 26));
    EXPECT_EQ(boxRow(window[6], 12, 26), itemRow("Close", "Alt+F3", 26));
}

TEST(MenuBar, KeyboardNavigation) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        std::vector<uint16_t> commands;
    };
    // Arrows stop only on items that can be chosen. From "Show Log's", two Downs give "ReRead
    // Log's" and then "Outbound", past the separator; a third passes the next separator and the
    // disabled "Busy per hour" and lands on "Watch line". Some rows end with a bound key such as
    // F3 after the menu has closed, to show that the key works again. The row with the disabled
    // letter needs two Esc keys because that letter leaves the box open.
    const std::vector<Case> cases = {
        {"enter on the first item", {kbAltV, kbEnter}, {cmShowLogs}},
        {"down skips the separator", {kbAltV, kbDown, kbDown, kbEnter}, {cmOutbound}},
        {"down skips the disabled item", {kbAltV, kbDown, kbDown, kbDown, kbEnter}, {cmWatch}},
        {"up wraps to the last", {kbAltV, kbUp, kbEnter}, {cmWatch}},
        {"down wraps to the first", {kbAltV, kbUp, kbDown, kbEnter}, {cmShowLogs}},
        {"right opens the neighbour", {kbAltV, kbRight, kbEnter}, {cmNextWin}},
        {"left opens the neighbour", {kbAltV, kbLeft, kbEnter}, {cmAbout}},
        {"right on the bar, then drop", {kbF10, kbRight, kbEnter, kbEnter}, {cmShowLogs}},
        {"down on the bar drops", {kbF10, kbRight, kbDown, kbDown, kbEnter}, {cmReRead}},
        {"letter in the box", {kbAltV, letterKey('o')}, {cmOutbound}},
        {"letters any case", {kbAltV, letterKey('R')}, {cmReRead}},
        {"letter on the bar, then in the box",
         {kbF10, letterKey('w'), letterKey('c')},
         {cmCloseWin}},
        {"letter of a disabled item", {kbAltV, letterKey('b'), kbEsc, kbEsc}, {}},
        {"alt key bound to an item in the box", {kbAltV, kbAltO}, {cmOutbound}},
        {"alt letter of another bar item", {kbAltV, kbAltH}, {cmHelp}},
        // Viewer holds "Watch line" and the bar "Window": Alt+W names the bar's.
        {"alt letter in the box drops that bar menu", {kbAltV, kbAltW, kbEnter}, {cmNextWin}},
        {"plain letter in the box stays in the box", {kbAltV, letterKey('w')}, {cmWatch}},
        {"alt letter in a submenu drops that bar menu",
         {kbAltV, kbEsc, kbRight, letterKey('m'), kbAltV, kbEnter},
         {cmShowLogs}},
        {"bound key while open", {kbAltV, kbAltF3}, {cmCloseWin}},
        {"submenu by letters", {kbAltW, letterKey('m'), letterKey('b')}, {cmBeta}},
        {"submenu by right", {kbAltW, kbDown, kbDown, kbRight, kbEnter}, {cmAlpha}},
        {"left closes only the submenu",
         {kbAltW, letterKey('m'), kbLeft, kbUp, kbEnter},
         {cmPrevWin}},
        {"esc in the box returns to the bar",
         {kbAltV, kbEsc, kbRight, kbEnter, kbEnter},
         {cmNextWin}},
        {"esc on the bar closes it", {kbAltV, kbEsc, kbEsc, kbF3}, {cmShowLogs}},
        {"system menu by F10 and Enter", {kbF10, kbEnter, kbEnter}, {cmAbout}},
        {"system menu by Alt+Space", {kbAltSpace, kbDown, kbEnter}, {cmShell}},
        {"F10 while open closes", {kbAltV, kbF10, kbCtrlF3}, {cmReRead}},
    };
    // A new program for each case, because a bar remembers the item used last and would start the
    // next case somewhere else. However the menu was left, no box may remain and nothing may stay
    // selected on the bar.
    for (const Case& c : cases) {
        MenuScreen site;
        site.run(c.keys);
        EXPECT_EQ(site.program.commands, c.commands) << c.what;
        EXPECT_EQ(site.program.subviewCount(), 3) << c.what;
        EXPECT_EQ(site.bar().currentIndex, -1) << c.what;
    }
}

TEST(MenuBar, F10ReopensOnTheLastUsedItem) {
    // Both the bar and the box remember the item chosen last.
    MenuScreen site;
    // The first three keys choose "Prev.Window" by way of Alt+W and Down. After F10, the first
    // Enter drops Window again and the second takes the remembered item without any arrow key, so
    // the same command arrives twice.
    site.run({kbAltW, kbDown, kbEnter, kbF10, kbEnter, kbEnter});
    EXPECT_EQ(site.program.commands, (std::vector<uint16_t>{cmPrevWin, cmPrevWin}));
}

TEST(MenuBar, BoundKeysBecomeCommandsWhileClosed) {
    struct Case {
        uint16_t key;
        uint16_t command;  // 0: stays a key
    };
    // The two keys without a command fail for different reasons: Ctrl+F10 belongs to the disabled
    // "Busy per hour", and F4 is bound to nothing. Both must pass through as keys so that other
    // views can still use them.
    const std::vector<Case> cases = {
        {kbF3, cmShowLogs},
        {kbCtrlF3, cmReRead},
        {kbAltO, cmOutbound},
        {kbAltF3, cmCloseWin},
        {kbTab, cmNextWin},
        {kbCtrlF10, 0},
        {kbF4, 0},
    };
    for (const Case& c : cases) {
        MenuScreen site;
        // The bar rewrites this local event in place, turning the key into a command. Nothing
        // passes it on to the program, so the run further down must record the command exactly
        // once.
        TEvent event = TEvent::key(c.key);
        site.bar().handleEvent(event);
        if (c.command) {
            EXPECT_EQ(event.what, evCommand) << c.key;
            EXPECT_EQ(event.message.command, c.command) << c.key;
        } else {
            EXPECT_EQ(event.what, evKeyDown) << c.key;
        }
        // Through the program the command reaches the focused chain.
        site.run({c.key});
        EXPECT_EQ(site.program.commands,
                  c.command ? std::vector<uint16_t>{c.command} : std::vector<uint16_t>{})
            << c.key;
    }
}

TEST(MenuBar, MouseClickOpensAndChooses) {
    MenuScreen site;
    // Press and release on the same bar entry leave its box open, which the picture taken before
    // the second click shows.
    site.backend.pushClick({6, 0});  // "Viewer"
    site.backend.pushIdle(1);
    site.backend.pushClick({8, 5});  // "Outbound" (row 1 + frame + index 3)
    site.runScript();
    ASSERT_FALSE(site.program.idleShots.empty());
    EXPECT_EQ(site.program.idleShots[0].rows[2].substr(4, 12), "\xB3 Show Log's");
    EXPECT_EQ(site.program.commands, std::vector<uint16_t>{cmOutbound});
    EXPECT_EQ(site.program.subviewCount(), 3);
}

TEST(MenuBar, MouseDragFromTheBarAndReleaseOnAnItem) {
    struct Case {
        const char* what;
        std::vector<TEvent> events;
        std::vector<uint16_t> commands;
    };
    // These build single mouse events so that a case can place moves between press and release. A
    // release lists the buttons still held, hence 0.
    auto down = [](int x, int y) { return TEvent::mouseAt(evMouseDown, {x, y}, mbLeftButton); };
    auto move = [](int x, int y) { return TEvent::mouseAt(evMouseMove, {x, y}, mbLeftButton); };
    auto up = [](int x, int y) { return TEvent::mouseAt(evMouseUp, {x, y}, 0); };
    // Columns 6, 14 and 21 on row 0 lie in "Viewer", "Window" and "Help", and rows from 2 on are
    // items. Releasing the button chooses only an item that can be chosen; over a separator or a
    // disabled item the box stays open, so those cases go on with keys. The F3 after the click
    // outside shows that the menu has really closed, since it works as a bound key again.
    const std::vector<Case> cases = {
        {"release on an item", {down(6, 0), move(6, 2), move(6, 3), up(6, 3)}, {cmReRead}},
        {"drag across the bar to the neighbour",
         {down(6, 0), move(14, 0), move(14, 2), up(14, 2)},
         {cmNextWin}},
        {"release on a separator keeps it open",
         {down(6, 0), move(6, 4), up(6, 4), TEvent::key(kbEnter)},
         {cmShowLogs}},
        {"release on a disabled item",
         {down(6, 0), up(6, 7), TEvent::key(kbEsc), TEvent::key(kbEsc)},
         {}},
        {"click on a bar command item", {down(21, 0), up(21, 0)}, {cmHelp}},
        {"click outside closes",
         {down(6, 0), up(6, 0), down(50, 15), up(50, 15), TEvent::key(kbF3)},
         {cmShowLogs}},
        {"click on another bar item switches",
         {down(6, 0), up(6, 0), down(14, 0), up(14, 0), TEvent::key(kbEnter)},
         {cmNextWin}},
        // The nested box opens at the right edge of the Window box (x 37), its frame on
        // the row of "More" (5), so "Alpha" is on row 6.
        {"submenu by mouse",
         {down(14, 0), up(14, 0), down(14, 5), up(14, 5), down(40, 6), up(40, 6)},
         {cmAlpha}},
    };
    for (const Case& c : cases) {
        MenuScreen site;
        // No idle passes are scripted between the events, so the menu has to follow the gesture
        // from the events alone.
        for (const TEvent& e : c.events)
            site.backend.pushEvent(e);
        site.runScript();
        EXPECT_EQ(site.program.commands, c.commands) << c.what;
        EXPECT_EQ(site.program.subviewCount(), 3) << c.what;
    }
}

// Row 1, column 4 is the corner of the Viewer box while it is open and desktop background after
// the first Esc. The pictures are taken before the first Esc, between the two and after the
// second.
TEST(MenuBar, EscClosesOneLevelAtATime) {
    MenuScreen site;
    site.backend.pushKey(kbAltV);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEsc);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEsc);
    site.backend.pushIdle(1);
    site.runScript();
    ASSERT_GE(site.program.idleShots.size(), 3u);
    const auto& boxOpen = site.program.idleShots[0].rows;
    const auto& barOnly = site.program.idleShots[1].rows;
    const auto& closed = site.program.idleShots[2].rows;
    EXPECT_EQ(static_cast<uint8_t>(boxOpen[1][4]), 0xDA);
    EXPECT_EQ(static_cast<uint8_t>(barOnly[1][4]), 0xB0);
    EXPECT_EQ(static_cast<uint8_t>(closed[1][4]), 0xB0);
    EXPECT_TRUE(site.program.commands.empty());
}

TEST(MenuBar, SelectedItemColoursAndShadowWhileOpen) {
    MenuScreen site;
    site.backend.pushKey(kbF10);
    site.backend.pushKey(kbRight);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEnter);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEsc);
    site.backend.pushKey(kbEsc);
    site.runScript();
    ASSERT_GE(site.program.idleShots.size(), 2u);
    // Bar: selected "Viewer" 0x20 with its hotkey 0x24, the others unselected.
    const TScreenBuffer& bar = site.program.idleShots[0].screen;
    // Columns 5 and 6 are the "V" and "i" of "Viewer". Column 14 is the "i" of "Window", chosen
    // because it is no hotkey.
    EXPECT_EQ(bar.at(5, 0).attr, 0x24);
    EXPECT_EQ(bar.at(6, 0).attr, 0x20);
    EXPECT_EQ(bar.at(14, 0).attr, 0x70);
    // Box: selected first item 0x20, disabled "Busy per hour" 0x78, shadow right of the box 0x08.
    const TScreenBuffer& box = site.program.idleShots[1].screen;
    // The box covers columns 4 to 30 and rows 1 to 9. Column 6 is the first letter of a name,
    // column 30 the right frame, and column 31 and row 10 are the first cells outside, where the
    // shadow falls.
    EXPECT_EQ(box.at(6, 2).attr, 0x20);
    EXPECT_EQ(box.at(30, 2).attr, 0x70);  // the frame keeps the normal colour
    EXPECT_EQ(box.at(6, 7).attr, 0x78);
    EXPECT_EQ(box.at(31, 3).attr, 0x08);
    EXPECT_EQ(box.at(6, 10).attr, 0x08);  // below, two columns in
}

// The context comes from the innermost selected item: first the Viewer entry on the bar, then the
// first item of its box, then the second after Down. Once both levels are closed there is none.
TEST(MenuBar, HelpContextFollowsTheSelectedItemWhileOpen) {
    MenuScreen site;
    site.backend.pushKey(kbF10);
    site.backend.pushKey(kbRight);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEnter);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbDown);
    site.backend.pushIdle(1);
    site.backend.pushKey(kbEsc);
    site.backend.pushKey(kbEsc);
    site.backend.pushIdle(1);
    site.runScript();
    ASSERT_GE(site.program.idleShots.size(), 4u);
    EXPECT_EQ(site.program.idleShots[0].helpCtx, hcViewer);
    EXPECT_EQ(site.program.idleShots[1].helpCtx, hcShowLogs);
    EXPECT_EQ(site.program.idleShots[2].helpCtx, hcReRead);
    EXPECT_EQ(site.program.idleShots[3].helpCtx, hcNoContext);
}

TEST(MenuBar, CommandsTheProgramDisablesAreGreyAndCannotBeChosen) {
    MenuScreen site;
    // Switches off the command in the program rather than the item in the menu; the item must then
    // look and act just like one with its own disabled flag.
    site.program.disableCommands({cmWatch});
    site.backend.pushKey(kbAltF10);  // its bound key while the menu is closed
    site.backend.pushKey(kbAltV);
    site.backend.pushIdle(1);
    site.backend.pushKey(letterKey('w'));
    // Going up from the first item, the selection passes "Watch line", "Busy per hour" and a
    // separator, and stops on "Outbound". That is the only command recorded, so neither Alt+F10
    // nor the letter had any effect.
    site.backend.pushKey(kbUp);  // wraps to the last item that can be chosen
    site.backend.pushKey(kbEnter);
    site.runScript();
    ASSERT_FALSE(site.program.idleShots.empty());
    const TScreenBuffer& box = site.program.idleShots[0].screen;
    EXPECT_EQ(box.at(6, 8).attr, 0x78);  // "Watch line" as grey as the disabled "Busy per hour"
    EXPECT_EQ(boxRow(site.program.idleShots[0].rows[8], 4, 27),
              itemRow("Watch line", "Alt+F10", 27));
    EXPECT_EQ(site.program.commands, std::vector<uint16_t>{cmOutbound});
}

TEST(MenuBox, BoundsForSizesTheBoxAndKeepsItInsideTheLimits) {
    auto viewer = makeMenu({menuItem("Show ~L~og's", 1, 0, 0, "F3"), menuSeparator(),
                            menuItem("~B~usy per hour", 2, 0, 0, "Ctrl+F10")});
    auto nested = makeMenu({subMenu("~M~ore", 0, {menuItem("x", 3, 0)}), menuItem("Go", 4, 0)});
    struct Case {
        const char* what;
        // Only borrowed: viewer and nested own the menus and have to live as long as the table.
        const TMenu* menu;
        TPoint at;
        TRect limits;
        TRect expected;
    };
    const TRect screen(0, 0, 80, 25);
    // The width is the longest name, a gap of 2, the longest right text and 4 for the frame and
    // blanks; the height is the number of items plus 2. The first menu gives 13 + 2 + 8 + 4 = 27
    // by 5, so from (4, 1) it ends before (31, 6). At the right edge it moves to 80 - 27 = 53 and
    // at the bottom to 25 - 5 = 20. The nested one gives 4 + 2 + 1 + 4 = 11.
    const std::vector<Case> cases = {
        {"longest name and param", viewer.get(), {4, 1}, screen, TRect(4, 1, 31, 6)},
        {"submenu mark counts as a param", nested.get(), {0, 1}, screen, TRect(0, 1, 11, 5)},
        {"moved left at the right edge", viewer.get(), {70, 1}, screen, TRect(53, 1, 80, 6)},
        {"moved up at the bottom", viewer.get(), {4, 22}, screen, TRect(4, 20, 31, 25)},
        {"clipped when it cannot fit",
         viewer.get(),
         {4, 1},
         TRect(0, 0, 20, 4),
         TRect(0, 0, 20, 4)},
    };
    // The anchor is passed as an empty rectangle, so the whole size has to come from the menu.
    for (const Case& c : cases)
        EXPECT_EQ(TMenuBox::boundsFor(TRect(c.at, c.at), *c.menu, c.limits), c.expected) << c.what;
}

TEST(Menu, HotKeyAndFindItemSearchTheTree) {
    TMenuBar bar(TRect(0, 0, 80, 1), testMenu());
    // Alt+F3 is bound inside the Window box, so the search for keys goes down into submenus even
    // while they are closed.
    ASSERT_NE(bar.hotKey(kbAltF3), nullptr);
    EXPECT_EQ(bar.hotKey(kbAltF3)->command, cmCloseWin);
    EXPECT_EQ(bar.hotKey(kbCtrlF10), nullptr);  // disabled
    // Many items carry kbNoKey for want of a shortcut, and asking for it must not return the first
    // of them.
    EXPECT_EQ(bar.hotKey(kbNoKey), nullptr);
    ASSERT_NE(bar.findItem('w'), nullptr);
    // The lower-case letter finds the capital in the name, and the result is the entry on the bar,
    // not "Watch line" in the Viewer box.
    EXPECT_EQ(bar.findItem('w')->name, "~W~indow");
    ASSERT_NE(bar.findItem('\xF0'), nullptr);
    EXPECT_EQ(bar.findItem('x'), nullptr);
    // Copies of items carry their own submenus.
    TMenuItem original = subMenu("~S~ub", 0, {menuItem("~A~", 7, kbF7)});
    TMenuItem copy = original;
    // Changes the submenu through the original only. If both items pointed to one submenu, the
    // copy would now show 8.
    original.subMenu->items[0].command = 8;
    EXPECT_EQ(copy.subMenu->items[0].command, 7);
}

}  // namespace
}  // namespace tv
