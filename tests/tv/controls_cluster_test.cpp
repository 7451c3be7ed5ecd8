// Radio buttons and check boxes: movement over enabled items, hotkeys, mouse, layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/backends/memorybackend.h"
#include "tv/controls/cluster.h"
#include "tv/controls/inputline.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"

namespace tv {
namespace {

// Drives radio buttons and check boxes inside a real dialog and checks value, sel, focus and the
// drawn cells. The fixture inserts a cluster ahead of an input line, so the cluster starts with
// the focus and the input line serves as the place to move it to. Keys go straight to the dialog's
// handleEvent without running the program loop, and the dialog routes them to the focused view or
// to a hotkey's owner. Drawing checks need flushScreen first, since they read the memory backend's
// cells. The later tests build their own dialogs for a subclass and for check boxes.
struct ClusterSite {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    TDialog* dialog;
    TRadioButtons* radio;
    TInputLine* input;

    ClusterSite(std::vector<std::string> items, uint32_t enableMask, int height = 5) {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 50, 12), "Radio");
        // The bottom edge is 2 + height, so the default height of 5 gives each of the five items
        // its own row, while a smaller one forces several columns.
        radio = d->insert(
            std::make_unique<TRadioButtons>(TRect(2, 2, 40, 2 + height), std::move(items)));
        input = d->insert(std::make_unique<TInputLine>(TRect(2, 9, 20, 10), 10));
        // Bit i of the mask enables item i: 0b10101 leaves items 0, 2 and 4 enabled.
        radio->setEnableMask(enableMask);
        dialog = static_cast<TDialog*>(program.insertWindow(std::move(d)));
        backend.idleLimit = 3;
    }
    void key(uint16_t k) {
        TEvent e = TEvent::key(k);
        dialog->handleEvent(e);
    }
    // The release is queued before the press is handled, because handleEvent runs to its end
    // within this call and a handler that waits for the button to come up must find the release
    // already there.
    void click(TPoint local) {
        backend.pushEvent(TEvent::mouseAt(evMouseUp, radio->makeGlobal(local), 0));
        TEvent down = TEvent::mouseAt(evMouseDown, radio->makeGlobal(local), mbLeftButton);
        dialog->handleEvent(down);
    }
};

const std::vector<std::string> kFive = {"~A~lpha", "~B~eta", "~G~amma", "~D~elta", "~E~psilon"};

TEST(RadioButtons, ArrowsSkipDisabledItemsAndWrap) {
    struct Step {
        uint16_t key;
        int value;
    };
    // Beta (1) and Delta (3) are disabled.
    const std::vector<Step> steps = {
        {kbDown, 2}, {kbDown, 4}, {kbDown, 0}, {kbRight, 2}, {kbUp, 0}, {kbLeft, 4}, {kbUp, 2},
    };
    // With 0, 2 and 4 enabled, Down goes 0, 2, 4 and wraps to 0. Left from 0 wraps back to 4, and
    // Up then gives 2. In a single column Right and Left step like Down and Up.
    ClusterSite site(kFive, 0b10101);
    ASSERT_EQ(site.dialog->current, site.radio);
    for (const Step& s : steps) {
        site.key(s.key);
        EXPECT_EQ(site.radio->sel, s.value) << std::hex << s.key;
        // A radio group's value is the index of the chosen item, not a bit mask, so it has to
        // follow sel on every move.
        EXPECT_EQ(site.radio->value, static_cast<uint32_t>(s.value)) << std::hex << s.key;
    }
    EXPECT_EQ(site.radio->firstEnabled(), 0);
    EXPECT_EQ(site.radio->lastEnabled(), 4);
    EXPECT_FALSE(site.radio->isEnabled(3));
}

TEST(RadioButtons, HotkeysSelectEnabledItemsAndFocusTheCluster) {
    ClusterSite site(kFive, 0b10101);
    site.input->focus();
    // Alt+letter from anywhere; a disabled item's hotkey does nothing.
    site.key(kbAltB);
    EXPECT_EQ(site.radio->value, 0u);
    // The disabled item's hotkey must not pull the focus over either, or the user would lose their
    // place in the input line.
    EXPECT_EQ(site.dialog->current, site.input);
    site.key(kbAltG);
    EXPECT_EQ(site.radio->value, 2u);
    EXPECT_EQ(site.dialog->current, site.radio);
    // A plain letter works once the focused view leaves it alone...
    site.key(static_cast<uint8_t>('e'));
    EXPECT_EQ(site.radio->value, 4u);
    // ...but goes into a focused input line.
    site.input->focus();
    site.key(static_cast<uint8_t>('a'));
    EXPECT_EQ(site.radio->value, 4u);
    // The same letter is Alpha's hotkey, so value staying at 4 shows that the focused line
    // consumed the key before the cluster could see it.
    EXPECT_EQ(site.input->data, "a");
}

TEST(RadioButtons, ClicksSelectEnabledItemsOnly) {
    ClusterSite site(kFive, 0b10101);
    // In a single column the local y is the item index, so row 2 is Gamma.
    site.click({3, 2});
    EXPECT_EQ(site.radio->value, 2u);
    site.click({3, 1});  // disabled
    EXPECT_EQ(site.radio->value, 2u);
    site.click({3, 4});
    EXPECT_EQ(site.radio->value, 4u);
}

TEST(RadioButtons, DrawsTheDotAndDisabledItemsInTheirColour) {
    ClusterSite site(kFive, 0b10101);
    site.key(kbDown);
    site.program.flushScreen();
    const TPoint at = site.radio->makeGlobal({0, 0});
    // The marker takes cells 0 to 4 and the title starts at cell 5, with the tildes left out. The
    // colour checks below rely on these offsets.
    EXPECT_EQ(site.backend.row(at.y).substr(at.x, 10), " ( ) Alpha");
    EXPECT_EQ(site.backend.row(at.y + 2).substr(at.x, 10), " (\x07) Gamma");
    // Cell 5 holds Beta's hotkey letter, yet it has the disabled colour: being disabled overrides
    // the hotkey highlight.
    EXPECT_EQ(site.backend.cell(at.x + 5, at.y + 1).attr, site.radio->mapColor(5));
    EXPECT_EQ(site.backend.cell(at.x + 6, at.y).attr, site.radio->mapColor(1));
    EXPECT_EQ(site.backend.cell(at.x + 5, at.y).attr, site.radio->mapColor(3));  // hotkey letter
    EXPECT_EQ(site.backend.cell(at.x + 6, at.y + 2).attr, site.radio->mapColor(2));  // focused item
    // The cursor sits between the brackets of the selected item, at cell 2 of row 2.
    EXPECT_EQ(site.backend.cursorPos, site.radio->makeGlobal({2, 2}));
}

TEST(RadioButtons, ItemsBeyondTheHeightFormMoreColumns) {
    ClusterSite site(kFive, 0xFFFFFFFF, 2);
    // Columns: Alpha/Beta (5 wide), Gamma/Delta (5 wide), Epsilon.
    EXPECT_EQ(site.radio->column(1), 0);
    // Each column is as wide as its longest title plus six cells: 5 + 6 = 11, so the third column
    // starts at 22. Tildes don't count towards the width.
    EXPECT_EQ(site.radio->column(2), 11);
    EXPECT_EQ(site.radio->column(4), 22);
    EXPECT_EQ(site.radio->row(3), 1);
    site.program.flushScreen();
    const TPoint at = site.radio->makeGlobal({0, 0});
    EXPECT_EQ(site.backend.row(at.y + 1).substr(at.x, 21), " ( ) Beta   ( ) Delta");
    // Cell 12 lies in the second column, which starts at 11. With two rows per column, column 1
    // and row 1 give item 1 * 2 + 1 = 3.
    site.click({12, 1});
    EXPECT_EQ(site.radio->value, 3u);
}

TEST(RadioButtons, DataTransfersTheSelectedIndex) {
    ClusterSite site(kFive, 0xFFFFFFFF);
    // The record holds one entry per control in insertion order, and the type of each must match
    // its control: an int32_t for the radio buttons, then a string for the input line.
    TDataRecord record{int32_t(3), std::string("x")};
    size_t pos = 0;
    site.dialog->setData(record, pos);
    EXPECT_EQ(site.radio->value, 3u);
    EXPECT_EQ(site.radio->sel, 3);
    site.key(kbDown);
    TDataRecord out;
    site.dialog->getData(out);
    ASSERT_EQ(out.size(), 2u);
    // Down moved the selection from 3 to 4, so the record read back reflects the change and not
    // the value that was set.
    EXPECT_EQ(std::get<int32_t>(out[0]), 4);
}

// Leaves the cluster at either end instead of wrapping, through the movement hook.
class EdgeRadio : public TRadioButtons {
  public:
    using TRadioButtons::TRadioButtons;
    // Counts the steps that were held back at an end.
    int left = 0;

  protected:
    // The ends are the first and last enabled items, not index 0 and the last index. Steps in
    // between go to the base class, which does the skipping of disabled items.
    void moveSelection(int step) override {
        if ((step < 0 && sel == firstEnabled()) || (step > 0 && sel == lastEnabled()))
            ++left;
        else
            TRadioButtons::moveSelection(step);
    }
};

TEST(RadioButtons, MovementHookLetsASubclassStopAtTheEnds) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 50, 12), "Edge");
    auto* radio = d->insert(std::make_unique<EdgeRadio>(
        TRect(2, 2, 30, 6), std::vector<std::string>{"a", "b", "c", "d"}));
    radio->setEnableMask(0b0110);
    // Item 0 is disabled by the mask, so the starting item is moved to 1. Both fields are set
    // together to keep value and sel in agreement.
    radio->value = 1;
    radio->sel = 1;
    auto* dialog = program.insertWindow(std::move(d));
    // Up at item 1 is held back, Down moves to 2, and the second Down is held back at 2: two
    // refusals and a final value of 2.
    for (uint16_t k : {kbUp, kbDown, kbDown}) {
        TEvent e = TEvent::key(k);
        dialog->handleEvent(e);
    }
    EXPECT_EQ(radio->left, 2);
    EXPECT_EQ(radio->value, 2u);
}

TEST(CheckBoxes, SpaceAndClicksToggleEachBit) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 50, 12), "Check");
    auto* boxes = d->insert(std::make_unique<TCheckBoxes>(
        TRect(2, 2, 30, 5), std::vector<std::string>{"~O~ne", "~T~wo", "T~h~ree"}));
    auto* dialog = program.insertWindow(std::move(d));
    auto key = [&](uint16_t k) {
        TEvent e = TEvent::key(k);
        dialog->handleEvent(e);
    };
    key(kbSpace);
    key(kbDown);
    key(kbDown);
    key(kbSpace);
    // Space sets bit 0, the two Downs move to item 2 without touching value, and Space sets bit 2:
    // 1 + 4 = 0b101.
    EXPECT_EQ(boxes->value, 0b101u);
    key(kbAltO);
    // A check box hotkey toggles its item, so pressing it on a set box clears bit 0 and leaves bit
    // 2 alone.
    EXPECT_EQ(boxes->value, 0b100u);
    program.flushScreen();
    const TPoint at = boxes->makeGlobal({0, 0});
    EXPECT_EQ(backend.row(at.y + 2).substr(at.x, 10), " [X] Three");
}

}  // namespace
}  // namespace tv
