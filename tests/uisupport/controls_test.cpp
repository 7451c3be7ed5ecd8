// The extended controls: numeric input, arrow keys that leave a control, progress bar.

#include <gtest/gtest.h>

#include "support/recording_program.h"
#include "tv/backends/memorybackend.h"
#include "tv/controls/button.h"
#include "tv/controls/label.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "uisupport/extdialog.h"
#include "uisupport/extinputline.h"
#include "uisupport/extradiobuttons.h"
#include "uisupport/progress.h"

namespace uisupport {
namespace {

using namespace tv;

// Feeds keys, values and progress reports to the extended controls without a real terminal and
// checks texts, focus and drawn cells. The numeric line is tried alone, in a dialog and in a modal
// run with an OK button. The arrow test sends keys through a dialog to see which control is
// current afterwards. The two pacing tests replace the window's clock, so redraws and idle passes
// depend on no real time.
TEST(NumInputLine, RangeMessageQuotesTheLabelAndShowsHexBounds) {
    struct Case {
        uint32_t flags;
        int32_t lo, hi;
        const char* label;
        std::string expected;
    };
    // The bounds appear in hex for flags 1 and 8, with a dollar sign for 1 alone: 256 gives $100,
    // 255 gives FF. Without a label the message starts with the line break.
    const std::vector<Case> cases = {
        {1, 0, 256, "~N~ode", "\"Node\"\r\nValue not within range 0($0) to 256($100)"},
        {0, -5, 10, "Net", "\"Net\"\r\nValue not within range -5 to 10"},
        {8, 0, 255, nullptr, "\r\nValue not within range 0(0) to 255(FF)"},
    };
    for (const Case& c : cases) {
        TDialog dialog(TRect(0, 0, 40, 10), "D");
        auto* input = dialog.insert(
            std::make_unique<TNumInputLine>(TRect(10, 2, 20, 3), 6, c.lo, c.hi, c.flags));
        // The label points at its input line, so the line has to be inserted first.
        if (c.label) dialog.insert(std::make_unique<TLabel>(TRect(2, 2, 9, 3), c.label, input));
        EXPECT_EQ(input->rangeMessage(), c.expected);
    }
}

// A dialog with a numeric line for 0..256 (flag 1) and an OK button, run modally.
struct NumDialog {
    TMemoryBackend backend;
    TProgram program{backend};
    std::unique_ptr<TDialog> dialog = std::make_unique<TExtDialog>(TRect(10, 5, 50, 15), "Poll");
    // Points into the dialog, which this fixture still owns after run(): the tests read the input
    // line once the modal loop has ended.
    TNumInputLine* input = nullptr;

    NumDialog() {
        input = dialog->insert(
            std::make_unique<TNumInputLine>(TRect(10, 2, 20, 3), 6, 0, 256, nfHexDollar));
        dialog->insert(std::make_unique<TLabel>(TRect(2, 2, 9, 3), "~L~ine", input));
        dialog->insert(std::make_unique<TButton>(TRect(10, 5, 20, 7), "O~K~", cmOK, bfDefault));
        input->select();
    }
    uint16_t run(std::vector<uint16_t> keys) {
        for (uint16_t k : keys)
            backend.pushKey(k);
        backend.pushKey(kbEsc);  // closes an open error box, else the dialog
        backend.pushKey(kbEsc);
        return program.deskTop()->execView(dialog);
    }
};

TEST(NumInputLine, RejectsAValueOutOfRangeOnOkAndKeepsTheDialogOpen) {
    NumDialog d;
    // 300 is refused on Enter (the box takes the first Esc), the dialog then ends by Esc.
    EXPECT_EQ(d.run({'3', '0', '0', kbEnter}), cmCancel);
    EXPECT_EQ(d.input->text(), "300");
    EXPECT_FALSE(d.input->value());

    // This run leaves out the two Esc keys of run(), since Enter on $f passes the range check and
    // ends the dialog with cmOK. The hex digit arrives in getData as the number 15.
    NumDialog ok;
    ok.backend.pushKey('$');
    ok.backend.pushKey('f');
    ok.backend.pushKey(kbEnter);
    EXPECT_EQ(ok.program.deskTop()->execView(ok.dialog), cmOK);
    TDataRecord out;
    ok.input->getData(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(out[0]), 15);
}

TEST(NumInputLine, FiltersTypedCharactersByTheFlags) {
    struct Case {
        uint32_t flags;
        int32_t lo;
        std::vector<uint16_t> keys;
        std::string expected;
    };
    // A minus counts only in front and only with a negative lower bound: -9 lets the first one
    // through, 0 does not. With nfHexDollar letters need the dollar sign before them, so the first
    // a is dropped and the a and f after it come out as AF.
    const std::vector<Case> cases = {
        {0, 0, {'1', 'a', '-', '$', '2'}, "12"},
        // A typed code page 437 character below the space (a section sign) is no digit.
        {0, 0, {'1', 0x0015, 0x0001, '2'}, "12"},
        {0, -9, {'-', '1', '-'}, "-1"},
        {nfHexDollar, 0, {'a', '$', 'a', 'f', 'g'}, "$AF"},
        {nfHexOnly, 0, {'a', 'B', 'x', '9'}, "AB9"},
    };
    for (const Case& c : cases) {
        TDialog dialog(TRect(0, 0, 40, 10), "D");
        auto* input = dialog.insert(
            std::make_unique<TNumInputLine>(TRect(10, 2, 20, 3), 8, c.lo, 1000, c.flags));
        // The dialog sits on no desktop, so the test gives it the states of a focused one by hand;
        // the input line then gets the focus from select().
        dialog.setState(sfSelected | sfActive | sfFocused, true);
        input->select();
        input->setText("");
        for (uint16_t k : c.keys) {
            TEvent e = TEvent::key(k);
            input->handleEvent(e);
        }
        EXPECT_EQ(input->text(), c.expected) << c.flags;
    }
}

TEST(NumInputLine, SetDataClampsAndShowsHexWithTheFlags) {
    struct Case {
        uint32_t flags;
        int32_t value;
        std::string shown;
    };
    for (const Case& c : {Case{0, 999, "256"}, Case{nfShowHex, 255, "$FF"},
                          Case{nfHexOnly, 16, "10"}, Case{0, -3, "0"}}) {
        TNumInputLine input(TRect(0, 0, 10, 1), 6, 0, 256, c.flags);
        TDataRecord in{c.value};
        size_t pos = 0;
        input.setData(in, pos);
        EXPECT_EQ(input.text(), c.shown);
    }
}

TEST(ExtControls, ArrowsHandTheFocusOnAtTheEnds) {
    TDialog dialog(TRect(0, 0, 60, 12), "D");
    dialog.setState(sfSelected | sfActive | sfFocused, true);
    auto* first = dialog.insert(std::make_unique<TExtInputLine>(TRect(2, 1, 20, 2), 10));
    auto* radio = dialog.insert(std::make_unique<TExtRadioButtons>(
        TRect(2, 3, 20, 7), std::vector<std::string>{"~A~", "~B~", "~C~", "~D~"}));
    // With both outer items off, the ends of the cluster are items 1 and 2, not 0 and 3.
    radio->setEnabled(0, false);
    radio->setEnabled(3, false);
    auto* button =
        dialog.insert(std::make_unique<TExtButton>(TRect(2, 8, 12, 10), "O~K~", cmOK, bfDefault));
    auto press = [&](uint16_t key) {
        TEvent e = TEvent::key(key);
        dialog.handleEvent(e);
    };

    ASSERT_EQ(dialog.current, first);
    press(kbDown);
    ASSERT_EQ(dialog.current, radio);
    radio->value = 1;
    radio->sel = 1;  // B, the first enabled item
    press(kbDown);   // to C inside the cluster
    EXPECT_EQ(dialog.current, radio);
    EXPECT_EQ(radio->sel, 2);
    press(kbRight);  // C is the last enabled item: on to the button
    EXPECT_EQ(dialog.current, button);
    press(kbUp);  // the button hands back
    EXPECT_EQ(dialog.current, radio);
    // sel stayed at 2 while the button had the focus, so this Up still has an item to go to and
    // the cluster keeps the focus.
    press(kbUp);  // C -> B
    EXPECT_EQ(radio->sel, 1);
    press(kbLeft);  // B is the first enabled item: back to the input line
    EXPECT_EQ(dialog.current, first);
}

TEST(ProgressBar, FillsRoundedCellsOfFullBlocksOverLightShade) {
    struct Case {
        int64_t total, value;
        int filled;
    };
    // Cells are value * 47 / total, rounded: 50 of 100 gives 23.5 and so 24, 1 of 3 gives 15.67
    // and so 16. A total of 0 cannot be divided by: the bar is then empty at 0 and full at 5.
    for (const Case& c : {Case{100, 0, 0}, Case{100, 50, 24}, Case{100, 100, 47}, Case{0, 0, 0},
                          Case{0, 5, 47}, Case{3, 1, 16}}) {
        TMemoryBackend backend;
        TProgram program(backend);
        auto* window =
            program.deskTop()->insert(std::make_unique<TProgressWindow>("Analyzing", c.total));
        ASSERT_EQ(window->bar->size.x, 47);
        window->SetProgress(c.value);
        EXPECT_EQ(window->bar->filledCells(), c.filled) << c.total << "/" << c.value;
        program.flushScreen();
        const TPoint at = window->bar->makeGlobal({0, 0});
        const std::string row = backend.row(at.y).substr(at.x, 47);
        EXPECT_EQ(row, std::string(c.filled, '\xDB') + std::string(47 - c.filled, '\xB0'));
    }
}

TEST(ProgressWindow, RedrawsAtMostEveryIntervalButAlwaysWhenFull) {
    TMemoryBackend backend;
    TProgram program(backend);
    auto* window = program.deskTop()->insert(std::make_unique<TProgressWindow>("Analyzing", 1000));
    int32_t now = 0;
    window->clock = [&] { return now; };
    const int before = backend.flushCount;
    // The first report draws at once; the other 899 find the clock unchanged and are skipped.
    for (int v = 0; v < 900; ++v)
        window->SetProgress(v);  // all within one moment
    EXPECT_EQ(backend.flushCount - before, 1);
    now += TProgressWindow::kRedrawIntervalMs;
    window->SetProgress(950);
    EXPECT_EQ(backend.flushCount - before, 2);
    window->SetProgress(1000);  // full: shown at once
    EXPECT_EQ(backend.flushCount - before, 3);
    const TPoint at = window->bar->makeGlobal({0, 0});
    EXPECT_EQ(backend.row(at.y).substr(at.x, 47), std::string(47, '\xDB'));
}

// A long operation waits for its workers, not for input: the idle processing goes on
// at the pace of the redraws, also while the bar does not move.
TEST(ProgressWindow, RunsTheIdleProcessingAtEachRedrawWhileTheBarStands) {
    TMemoryBackend backend;
    RecordingProgram program(backend);
    auto* window =
        program.deskTop()->insert(std::make_unique<TProgressWindow>("Analyzing", 1000000));
    int32_t now = 0;
    window->clock = [&] { return now; };
    constexpr int kReports = 10;
    for (int v = 0; v < kReports; ++v) {
        // Half an interval for each report: those for 0, 2, 4, 6 and 8 fall due, five of ten. The
        // interval has to be even, or two halves would fall short of it.
        if (v > 0) now += TProgressWindow::kRedrawIntervalMs / 2;
        window->SetProgress(v);  // far below one cell
    }
    // Nine millionths of 47 cells round to 0, so the idle passes counted here owe nothing to a
    // moving bar.
    EXPECT_EQ(window->bar->filledCells(), 0);
    EXPECT_EQ(program.idlePasses(), kReports / 2);
    const int before = program.idlePasses();
    // The clock stands half an interval past the last redraw, so none of these reports is due.
    for (int v = 0; v < kReports; ++v)
        window->SetProgress(v);  // all within one moment
    EXPECT_EQ(program.idlePasses(), before);
}

}  // namespace
}  // namespace uisupport
