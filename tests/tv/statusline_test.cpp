// Status line: definitions chosen by help context, drawing with the hint, keys and clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_program.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/menus/statusline.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"

namespace tv {
namespace {

// Tests a status line that picks a set of items by the focused view's help context, draws them
// with a hint, and turns keys and clicks into commands. StatusLineScreen joins an in-memory
// screen, a recording program and one focused view; a test sets that view's helpCtx, then either
// reads the bottom row through statusRow() or pushes events and calls runScript(). What gets
// through is read from the program's recorded commands, keys and idle screens. The expected rows
// and click columns all follow from the definitions in appDefs(), so changing a label there shifts
// them.
enum : uint16_t { cmShowLogs = 120, cmReReadLogs = 123, cmSaveEntry = 124, cmTabNext = 125 };

// The hint names the context it was asked for.
class HintStatusLine : public TStatusLine {
  public:
    using TStatusLine::TStatusLine;
    // Adds the context's number to the text, so a drawn row shows which context the line asked
    // about. The closing character makes a cut hint visible.
    std::string hint(uint16_t ctx) override { return "Hint" + std::to_string(ctx) + " \xB3"; }
};

// The order matters, as the first range that holds the context wins: the last definition covers 0
// to 0xFFFF and would hide the others if it came earlier. Contexts such as 5, 7 and 9 fall through
// to it. Its F5 item has an empty label, so it binds a key without taking a cell.
std::vector<TStatusDef> appDefs() {
    const TStatusItem log{"~F3~ Log", kbF3, cmShowLogs};
    const TStatusItem readLog{"~Ctrl+F3~ Read Log", kbCtrlF3, cmReReadLogs};
    return {
        {1, 2, {log, readLog, {"~TAB~ Next", kbTab, cmTabNext}}},
        {3, 3, {{"~Enter~ View Log", kbF2, cmSaveEntry}}},
        {4, 4, {{"~F2~ SaveLog", kbF2, cmSaveEntry}}},
        // Labels of keys the focused view takes itself.
        {6, 6, {{"~^S~ Scan", ctrlKeyOf('S')}, {"~S N~ All"}}},
        // An item that stays however narrow the line, between others that give way.
        {8, 8, {log, {"~F1~ Help", kbF1, cmHelp, true}, readLog, {"~TAB~ Next", kbTab, cmTabNext}}},
        {0, 0xFFFF, {log, {"", kbF5, cmZoom}, readLog}},
    };
}

// The program with the test's status line over one focused view, recording the commands
// and the keys that reach it unhandled and the screen at each idle pass.
struct StatusLineScreen {
    // The backend is declared before the program that refers to it, and the size is a parameter so
    // that tests can make the line too narrow for its items.
    explicit StatusLineScreen(TPoint size = {80, 25}) : backend(size), program(backend) {
        const TRect extent = program.getExtent();
        // The line takes the bottom row of the program, whatever the screen's size.
        program.setStatusLine(std::make_unique<HintStatusLine>(
            TRect(0, extent.b.y - 1, extent.b.x, extent.b.y), appDefs()));
        auto view = std::make_unique<TView>(TRect(0, 0, 10, 5));
        // Makes the view able to take the focus, which it needs for its helpCtx to decide the
        // definition.
        view->options |= ofSelectable;
        focused = program.deskTop()->insert(std::move(view));
        program.recordEveryIdle = true;
        program.recordCommands = true;
        program.recordUnhandledKeys = true;
    }
    // Returns the bottom row as it stands after update() has picked up the present context and the
    // flush has brought the drawing to the backend; without either step a row from before could be
    // read.
    std::string statusRow() {
        program.statusLine()->update();
        program.flushScreen();
        return backend.row(backend.size().y - 1);
    }
    // The scripts run this way hold no cmQuit, so the idle limit is what ends run(). It is counted
    // from the passes already made, which keeps it right if the backend has idled before.
    void runScript() {
        backend.idleLimit = backend.idlePasses + 1;
        program.run();
    }
    TMemoryBackend backend;
    RecordingProgram program;
    TView* focused = nullptr;
};

// Fills a row with blanks to the screen's width, since the backend returns whole rows. Text longer
// than the width would be cut.
std::string padded(std::string text, int width) {
    text.resize(width, ' ');
    return text;
}

TEST(StatusLine, DrawsTheDefinitionOfTheFocusedContextAndItsHint) {
    struct Case {
        uint16_t ctx;
        std::string row;
    };
    const std::string standard = " F3 Log  Ctrl+F3 Read Log  ";
    // Context 2 tests the inclusive end of a range, 5 a gap between the narrow ranges, and 0 and
    // 0xFFFF both ends of the last definition.
    const std::vector<Case> cases = {
        {1, " F3 Log  Ctrl+F3 Read Log  TAB Next  Hint1 \xB3"},
        {2, " F3 Log  Ctrl+F3 Read Log  TAB Next  Hint2 \xB3"},
        {3, " Enter View Log  Hint3 \xB3"},
        {4, " F2 SaveLog  Hint4 \xB3"},
        {0, standard + "Hint0 \xB3"},
        {5, standard + "Hint5 \xB3"},
        {0xFFFF, standard + "Hint65535 \xB3"},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so that no definition or drawing is left over from the one
        // before.
        StatusLineScreen site;
        site.focused->helpCtx = c.ctx;
        EXPECT_EQ(site.statusRow(), padded(c.row, 80)) << c.ctx;
        EXPECT_EQ(site.program.statusLine()->currentHelpCtx(), c.ctx);
    }
}

TEST(StatusLine, FindDefTakesTheFirstRangeThatHoldsTheContext) {
    // The line belongs to no program here: findDef() needs nothing but the definitions.
    TStatusLine line(TRect(0, 0, 80, 1), appDefs());
    struct Case {
        uint16_t ctx;
        uint16_t min;
        uint16_t max;
    };
    for (const Case& c : std::vector<Case>{
             {1, 1, 2}, {2, 1, 2}, {3, 3, 3}, {4, 4, 4}, {0, 0, 0xFFFF}, {9, 0, 0xFFFF}}) {
        const TStatusDef* def = line.findDef(c.ctx);
        ASSERT_NE(def, nullptr) << c.ctx;
        EXPECT_EQ(def->min, c.min) << c.ctx;
        EXPECT_EQ(def->max, c.max) << c.ctx;
    }
    // Without a definition for all contexts the lookup can fail: 5 lies outside 3 to 4, and the
    // result is null, which a caller must expect.
    TStatusLine partial(TRect(0, 0, 80, 1), {{3, 4, {}}});
    EXPECT_EQ(partial.findDef(5), nullptr);
}

TEST(StatusLine, ItemsThatDoNotFitAreLeftOutAndTheHintIsCut) {
    // Of the 30 columns the items leave four, which hold a blank and the first three letters of
    // the hint.
    StatusLineScreen site({30, 25});
    site.focused->helpCtx = 1;
    // " F3 Log " and " Ctrl+F3 Read Log " take 26 cells; " TAB Next " does not fit.
    EXPECT_EQ(site.statusRow(), " F3 Log  Ctrl+F3 Read Log  Hin");
}

TEST(StatusLine, AKeptItemStaysWhileTheOthersGiveWayFromTheEnd) {
    struct Case {
        int width;
        std::string row;
        int helpAt;  // a column of " F1 Help ", -1: not shown
    };
    // At 30 columns, F3 Log and F1 Help take 8 + 9 = 17 cells. TAB Next, 10 wide, would still fit,
    // but it goes because Read Log before it did. At 12 columns even F3 Log gives way, since 17
    // cells are too many, and the kept item moves to column 0.
    const std::vector<Case> cases = {
        {80, " F3 Log  F1 Help  Ctrl+F3 Read Log  TAB Next  Hint8 \xB3", 12},
        // Read Log does not fit beside the kept item: it and everything after it go.
        {30, " F3 Log  F1 Help  Hint8 \xB3", 12},
        {12, " F1 Help  Hi", 3},
        {5, " Hint", -1},  // not even the kept item fits
    };
    for (const Case& c : cases) {
        StatusLineScreen site({c.width, 25});
        site.focused->helpCtx = 8;
        EXPECT_EQ(site.statusRow(), padded(c.row, c.width)) << c.width;
        // With no item on the line there is nothing to click.
        if (c.helpAt < 0) continue;
        // Clicks where the item was drawn, to check that the columns used for the mouse shift with
        // the layout. Row 24 is the last of 25.
        site.backend.pushEvent(TEvent::mouseAt(evMouseDown, {c.helpAt, 24}, mbLeftButton));
        site.backend.pushEvent(TEvent::mouseAt(evMouseUp, {c.helpAt, 24}, 0));
        site.runScript();
        EXPECT_EQ(site.program.commands, std::vector<uint16_t>{cmHelp}) << c.width;
    }
}

TEST(StatusLine, ItemsAndHintStopWhereAViewInFrontCoversTheLine) {
    // A gadget over the last 7 columns, as the memory figure lies over the status line.
    class Gadget : public TView {
      public:
        using TView::TView;
        void draw() override {
            TDrawBuffer b(size.x);
            b.moveChar(0, '#', 0x07, size.x);
            writeLine(0, 0, size.x, 1, b);
        }
    };
    StatusLineScreen site({40, 25});
    // Inserted after the status line, so it lies in front and covers columns 33 to 39.
    site.program.insert(std::make_unique<Gadget>(TRect(33, 24, 40, 25)));
    // The items fill columns 0 to 25 and the hint starts after a blank at 27; its last character
    // would be in column 33 and is lost under the gadget.
    site.focused->helpCtx = 1;
    // " TAB Next " would end at column 36: under the gadget, so it is left out.
    EXPECT_EQ(site.statusRow(), " F3 Log  Ctrl+F3 Read Log  Hint1 #######");
    // The shorter definition ends well before column 33, so its whole hint shows and blanks fill
    // the gap up to the gadget.
    site.focused->helpCtx = 4;
    EXPECT_EQ(site.statusRow(), padded(" F2 SaveLog  Hint4 \xB3", 33) + "#######");
}

TEST(StatusLine, HotkeysUseTheShortcutColour) {
    StatusLineScreen site;
    site.focused->helpCtx = 0;
    // Called for the drawing it causes; the text it returns is not needed.
    site.statusRow();
    // The tildes around a shortcut take no cell: " F3 Log " starts with a blank in column 0, F3 is
    // in 1 and 2, and L in 4.
    EXPECT_EQ(site.backend.cell(0, 24).attr, 0x70);
    EXPECT_EQ(site.backend.cell(1, 24).attr, 0x74);  // F
    EXPECT_EQ(site.backend.cell(2, 24).attr, 0x74);  // 3
    EXPECT_EQ(site.backend.cell(4, 24).attr, 0x70);  // L
}

TEST(StatusLine, KeysOfTheCurrentDefinitionBecomeCommands) {
    struct Case {
        uint16_t ctx;
        uint16_t key;
        uint16_t command;  // 0: stays a key
    };
    // The key comes from the item's key field and not from its label: context 3 shows "Enter" but
    // is bound to F2. The same key may be bound in one context and free in another, as F2 is in 4
    // and 0.
    const std::vector<Case> cases = {
        {1, kbTab, cmTabNext},
        {3, kbTab, 0},
        {3, kbF2, cmSaveEntry},
        {4, kbF2, cmSaveEntry},
        {0, kbF2, 0},
        {0, kbF3, cmShowLogs},
        {7, kbCtrlF3, cmReReadLogs},
        {3, kbF3, 0},
        {6, ctrlKeyOf('S'), 0},  // a label leaves its key to the view
        {0, kbF5, cmZoom},       // bound by an item that is not shown
    };
    for (const Case& c : cases) {
        StatusLineScreen site;
        site.focused->helpCtx = c.ctx;
        TEvent event = TEvent::key(c.key);
        // The event goes straight to the line, with no update() after the context was set, so
        // handleEvent() itself has to go by the focused view's present context.
        site.program.statusLine()->handleEvent(event);
        // A bound key is rewritten in place as a command event; any other must come back still a
        // key, so that the focused view can have it.
        if (c.command) {
            EXPECT_EQ(event.what, evCommand) << c.ctx << " " << c.key;
            EXPECT_EQ(event.message.command, c.command) << c.ctx << " " << c.key;
        } else {
            EXPECT_EQ(event.what, evKeyDown) << c.ctx << " " << c.key;
        }
    }
}

TEST(StatusLine, UpdateOnIdleFollowsTheFocusedView) {
    StatusLineScreen site;
    site.focused->helpCtx = 3;
    // Nothing here calls update() directly: the change of context has to be noticed during the
    // run's idle pass.
    site.backend.pushIdle(1);
    site.runScript();
    EXPECT_EQ(site.program.statusLine()->currentHelpCtx(), 3);
    ASSERT_FALSE(site.program.idleShots.empty());
    // The redraw shows with the next flush after the idle pass that noticed the change.
    EXPECT_EQ(site.backend.row(24).substr(0, 17), " Enter View Log  ");
}

TEST(StatusLine, KeyBecomesACommandWhileADialogIsModal) {
    class Dialog : public TDialog {
      public:
        // The dialog brings its own help context, which takes the place of the desktop view's
        // while it is modal.
        Dialog() : TDialog(TRect(10, 5, 40, 15), "Save") { helpCtx = 4; }
        void handleEvent(TEvent& event) override {
            // The base class goes first, then the command is taken here; clearing it keeps it from
            // being handled again further out.
            TDialog::handleEvent(event);
            if (event.what == evCommand && event.message.command == cmSaveEntry) {
                clearEvent(event);
                endModal(cmSaveEntry);
            }
        }
    };
    StatusLineScreen site;
    // The default definition would turn F3 into cmShowLogs. The empty command list at the end
    // shows that it did not.
    site.backend.pushKey(kbF3);  // not bound in the dialog's context
    site.backend.pushKey(kbF2);
    // A bound on the wait, in case the command never arrives and the dialog stays open.
    site.backend.idleLimit = 20;
    std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>();
    EXPECT_EQ(site.program.deskTop()->execView(dialog), cmSaveEntry);
    // The line still has the dialog's context, as no update has followed its closing.
    EXPECT_EQ(site.program.statusLine()->currentHelpCtx(), 4);
    EXPECT_TRUE(site.program.commands.empty());
}

TEST(StatusLine, ClickOnAnItemRaisesItsCommand) {
    struct Case {
        const char* what;
        std::vector<TEvent> events;
        std::vector<uint16_t> commands;
    };
    // Row 24 is the status line. A release carries no buttons, while a drag keeps the left one
    // down.
    auto down = [](int x) { return TEvent::mouseAt(evMouseDown, {x, 24}, mbLeftButton); };
    auto move = [](int x, int y = 24) {
        return TEvent::mouseAt(evMouseMove, {x, y}, mbLeftButton);
    };
    auto up = [](int x, int y = 24) { return TEvent::mouseAt(evMouseUp, {x, y}, 0); };
    // F3 Log covers columns 0 to 7, Read Log 8 to 25, and the hint follows. The place of the
    // release decides: a drag from 3 to 20 raises the second item's command, and a release in row
    // 10 raises none.
    const std::vector<Case> cases = {
        {"click on F3 Log", {down(3), up(3)}, {cmShowLogs}},
        {"click on Read Log", {down(20), up(20)}, {cmReReadLogs}},
        {"drag from one item to the other", {down(3), move(20), up(20)}, {cmReReadLogs}},
        {"released off the line", {down(3), move(3, 10), up(3, 10)}, {}},
        {"click on the hint", {down(30), up(30)}, {}},
    };
    for (const Case& c : cases) {
        StatusLineScreen site;
        site.focused->helpCtx = 0;
        for (const TEvent& e : c.events)
            site.backend.pushEvent(e);
        site.runScript();
        EXPECT_EQ(site.program.commands, c.commands) << c.what;
    }
}

TEST(StatusLine, ClickOnAKeysLabelPressesTheKey) {
    struct Case {
        const char* what;
        int x;
        std::vector<uint16_t> keys;
    };
    // " ^S Scan " over columns 0-8, " S N All " over 9-17.
    const std::vector<Case> cases = {
        {"the label of Ctrl+S", 3, {ctrlKeyOf('S')}},
        {"a label of several keys", 12, {}},
    };
    for (const Case& c : cases) {
        StatusLineScreen site;
        site.focused->helpCtx = 6;
        // Brings in the definition of context 6 before the press, so that the columns given above
        // apply.
        site.program.statusLine()->update();
        site.backend.pushEvent(TEvent::mouseAt(evMouseDown, {c.x, 24}, mbLeftButton));
        site.backend.pushEvent(TEvent::mouseAt(evMouseUp, {c.x, 24}, 0));
        site.runScript();
        // The key counts as recorded once it has passed the focused view unhandled, so this also
        // shows that the line did not keep it.
        EXPECT_EQ(site.program.keys, c.keys) << c.what;
        EXPECT_TRUE(site.program.commands.empty()) << c.what;
    }
}

TEST(StatusLine, HeldItemIsHighlighted) {
    StatusLineScreen site;
    site.focused->helpCtx = 0;
    site.program.statusLine()->update();
    site.backend.pushEvent(TEvent::mouseAt(evMouseDown, {3, 24}, mbLeftButton));
    // The idle pass between press and release is what gets the screen recorded while the button is
    // down.
    site.backend.pushIdle(1);
    site.backend.pushEvent(TEvent::mouseAt(evMouseUp, {3, 24}, 0));
    site.runScript();
    ASSERT_FALSE(site.program.idleShots.empty());
    // The first recorded pass is the one during the hold; the backend's own cells, read below,
    // show the state after the release.
    const TScreenBuffer& held = site.program.idleShots[0].screen;
    EXPECT_EQ(held.at(0, 24).attr, 0x20);            // selected
    EXPECT_EQ(held.at(1, 24).attr, 0x24);            // selected shortcut
    EXPECT_EQ(held.at(8, 24).attr, 0x70);            // the next item is not
    EXPECT_EQ(site.backend.cell(0, 24).attr, 0x70);  // released
    // The command comes once from the whole press and release, not a second time for the hold.
    EXPECT_EQ(site.program.commands, std::vector<uint16_t>{cmShowLogs});
}

}  // namespace
}  // namespace tv
