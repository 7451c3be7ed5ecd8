// Colours through the owner chain: a list box in windows and dialogs, and what
// stays apart on a terminal without colours.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/numbered_items.h"
#include "tv/backends/memorybackend.h"
#include "tv/backends/monochrome.h"
#include "tv/controls/button.h"
#include "tv/controls/inputline.h"
#include "tv/controls/listviewer.h"
#include "tv/controls/scrollbar.h"
#include "tv/core/palettes.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

// A program on a colour or a monochrome terminal.
struct Screen {
    // The program is built by a lambda so that setColors() can run between the backend's
    // construction and the program's; a plain initialiser would leave no place for that step.
    explicit Screen(bool colors)
        : program([&] {
              backend.setColors(colors);  // the program reads it as it starts
              return std::make_unique<TProgram>(backend);
          }()) {}
    // Must stay declared above program: members are built in this order and the program's
    // initialiser already uses the backend. Destruction runs the other way, so the program goes
    // before the backend it refers to.
    TMemoryBackend backend{TPoint{80, 25}};
    std::unique_ptr<TProgram> program;
};

// A two-column list box with its scroll bar filling a group of the given size.
TListBox* insertList(TGroup& group, TScrollBar*& bar) {
    // With a group of 40 x 12 the bar gets column 39, rows 1 to 10, and the list columns 1 to 38
    // of the same rows, which leaves the group's border free.
    const TPoint s = group.size;
    // The bar goes in first because the list's constructor takes a pointer to it. The group owns
    // both; the caller gets plain pointers that last as long as the group.
    bar = group.insert(std::make_unique<TScrollBar>(TRect(s.x - 1, 1, s.x, s.y - 1)));
    auto* list = group.insert(std::make_unique<TListBox>(TRect(1, 1, s.x - 1, s.y - 1), 2, bar));
    // Forty items are more than two columns of ten rows can show in the 40 x 12 groups used here.
    list->newList(numberedItems(40));
    return list;
}

// Checks the colours twice: as drawn, cell by cell, and through mapColor(), which also reaches
// colours that the present state of the list does not draw.
TEST(Palettes, ListBoxInAPlainWindowOfEachColourNeverShowsTheErrorColour) {
    for (const bool colors : {true, false}) {
        for (const TWindowPalette kind :
             {TWindowPalette::blue, TWindowPalette::cyan, TWindowPalette::gray}) {
            const std::string where = std::string(colors ? "colour" : "monochrome") + " window " +
                                      std::to_string(static_cast<int>(kind));
            Screen screen(colors);
            auto w = std::make_unique<TWindow>(TRect(2, 1, 42, 13), "List", wnNoNumber);
            w->palette = kind;
            TScrollBar* bar = nullptr;
            // Moving the window into the program below hands over ownership but not the object
            // itself, so list and bar stay valid.
            TListBox* list = insertList(*w, bar);
            TWindow* window = screen.program->insertWindow(std::move(w));
            screen.program->flushScreen();

            // The window's corners in screen coordinates, since the backend's cells are counted
            // from the screen's corner. The end corner is exclusive, as the loops below take it.
            const TRect r(window->makeGlobal({0, 0}), window->makeGlobal(window->size));
            // ASSERT leaves the test at the first bad cell, so one wrong palette does not report
            // hundreds of cells.
            for (int y = r.a.y; y < r.b.y; ++y)
                for (int x = r.a.x; x < r.b.x; ++x)
                    ASSERT_NE(screen.backend.cell(x, y).attr, kErrorAttr)
                        << where << " at " << x << "," << y;
            for (int color = 1; color <= 5; ++color)
                EXPECT_NE(list->mapColor(static_cast<uint8_t>(color)), kErrorAttr)
                    << where << " list colour " << color;
            for (int color = 1; color <= 3; ++color)
                EXPECT_NE(bar->mapColor(static_cast<uint8_t>(color)), kErrorAttr)
                    << where << " bar colour " << color;
            // The focused item stands out from the others and from a passive list's mark.
            auto apart = [&](uint8_t a, uint8_t b) {
                // Without colours, different attributes may look the same: 0x07 and 0x87 have
                // equal mono styles, so comparing the bytes would prove nothing there.
                return colors ? a != b : monoStyle(a) != monoStyle(b);
            };
            // Column 1 of the list's top row lies in the focused item, and the cell below it in an
            // unfocused one.
            const TPoint first = list->makeGlobal({1, 0});
            const uint8_t focused = screen.backend.cell(first.x, first.y).attr;
            const uint8_t normal = screen.backend.cell(first.x, first.y + 1).attr;
            // Taken from the palette and not from the screen, because the list here has the focus
            // and does not show its passive mark.
            const uint8_t passiveMark = list->mapColor(4);
            EXPECT_TRUE(apart(focused, normal)) << where;
            EXPECT_TRUE(apart(focused, passiveMark)) << where;
            EXPECT_TRUE(apart(normal, passiveMark)) << where;
        }
    }
}

TEST(Palettes, ListBoxInADialogKeepsTheDialogsListAndScrollBarColours) {
    for (const bool colors : {true, false}) {
        Screen screen(colors);
        auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "D");
        TScrollBar* bar = nullptr;
        TListBox* list = insertList(*d, bar);
        screen.program->insertWindow(std::move(d));
        // Must be the palette for the same kind of terminal as the screen above, or the expected
        // attributes would come from the wrong table.
        const TPalette& app = appPalette(colors ? TAppPalette::color : TAppPalette::monochrome);
        // Palette entries count from 1 and the table from 0: entry(57) reads app[56].
        auto entry = [&](int n) { return static_cast<uint8_t>(app[static_cast<size_t>(n - 1)]); };
        // Position gives the list's colour, value the program's palette entry. Colours 1 and 2
        // share entry 57, so an active and an inactive list look alike in a dialog.
        const int listEntries[] = {57, 57, 58, 59, 60};
        for (int color = 1; color <= 5; ++color)
            EXPECT_EQ(list->mapColor(static_cast<uint8_t>(color)), entry(listEntries[color - 1]))
                << colors << " list colour " << color;
        const int barEntries[] = {35, 36, 36};
        for (int color = 1; color <= 3; ++color)
            EXPECT_EQ(bar->mapColor(static_cast<uint8_t>(color)), entry(barEntries[color - 1]))
                << colors << " bar colour " << color;
    }
}

// A dialog with a name (all of it selected) and two buttons, OK the default.
struct MonoDialog {
    Screen screen{false};
    TInputLine* name;
    TButton* ok;
    TButton* cancel;

    // The three pointers are taken as the views go in; they stay good after the dialog moves to
    // the program, which then owns everything.
    MonoDialog() {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 50, 10), "D");
        name = d->insert(std::make_unique<TInputLine>(TRect(2, 2, 30, 3), 40));
        ok = d->insert(std::make_unique<TButton>(TRect(2, 5, 14, 7), "O~K~", cmOK, bfDefault));
        cancel =
            d->insert(std::make_unique<TButton>(TRect(16, 5, 28, 7), "Cancel", cmCancel, bfNormal));
        // setData() takes the position by reference, so it needs a variable; 0 is the index of the
        // one item passed.
        size_t pos = 0;
        name->setData({TDataItem{std::string("sysop")}}, pos);
        screen.program->insertWindow(std::move(d));
        // Puts the focus on the name explicitly, so that neither button has it when a test begins.
        name->select();
        name->selectAll(true);
    }
    // The mono style of a view's cell, counted from its top left corner.
    TMonoStyle styleAt(const TView* view, TPoint local) {
        // Flushing on each call brings changes made since the last one, such as a new focus or
        // selection, to the cells that are read.
        screen.program->flushScreen();
        const TPoint at = view->makeGlobal(local);
        return monoStyle(screen.backend.cell(at.x, at.y).attr);
    }
};

TEST(Monochrome, InputLineSelectionShowsAgainstItsText) {
    MonoDialog m;
    const TMonoStyle selected = m.styleAt(m.name, {1, 0});  // the "s" of "sysop"
    m.name->selectAll(false);
    const TMonoStyle plain = m.styleAt(m.name, {1, 0});
    EXPECT_NE(selected, plain);
}

TEST(Monochrome, FocusedDefaultAndNormalButtonsLookApart) {
    MonoDialog m;
    // Focus on the name: OK is the default, Cancel a normal button.
    const TMonoStyle asDefault = m.styleAt(m.ok, {2, 0});
    const TMonoStyle asNormal = m.styleAt(m.cancel, {2, 0});
    // Moves the focus off the name, so the same cell of the same button can be compared before and
    // after.
    m.cancel->select();
    const TMonoStyle asFocused = m.styleAt(m.cancel, {2, 0});
    EXPECT_NE(asFocused, asDefault);
    EXPECT_NE(asFocused, asNormal);
    // All three pairs are compared, since two styles that both differ from a third may still equal
    // each other.
    EXPECT_NE(asDefault, asNormal);
}

TEST(Monochrome, AttributesReadAsTheMonochromeAdapterShowsThem) {
    struct Case {
        uint8_t attr;
        TMonoStyle style;
    };
    // The flags are not independent bits of the attribute: 0x01 sets the third, but 0x17 sets just
    // the first although its low digit is 7. 0x87 reads like 0x07, so the top bit changes nothing
    // there.
    const Case cases[] = {
        {0x07, {false, false, false}}, {0x0F, {false, true, false}},  {0x70, {true, false, false}},
        {0x7F, {true, true, false}},   {0x01, {false, false, true}},  {0x09, {false, true, true}},
        {0x17, {true, false, false}},  {0x87, {false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monoStyle(c.attr), c.style) << int(c.attr);
}

}  // namespace
}  // namespace tv
