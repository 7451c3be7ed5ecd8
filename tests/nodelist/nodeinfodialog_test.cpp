// The Node Info dialog on the in-memory screen: its rows, its buttons and how it ends.

#include <gtest/gtest.h>

#include <functional>

#include "nodelist/nodeinfodialog.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "tv/controls/button.h"
#include "tv/core/keys.h"

namespace nodelist {
namespace {

using namespace tv;

TNodeInfoRec sampleNode() {
    TNodeInfoRec info;
    info.zone = 2;
    // 40000 wraps to -25536 in an int16_t; the rows test expects the dialog to show it as 40000
    // again.
    info.net = static_cast<int16_t>(40000);  // stored signed, an address is not
    info.node = 17;
    info.point = 0;
    // An empty value still has its row: the rows test expects the label followed by 38 blanks.
    info.systemName = "";
    info.sysopName = "JOHN O'NEIL";
    info.city = "BAD HOMBURG";
    info.phone = "49-6172-\x03\r123456";  // outside bytes that would format a static text
    info.password = "SECRET";
    return info;
}

struct DialogRun {
    // Declared before program, which is constructed with a reference to it; members are
    // initialized in this order.
    tv::TMemoryBackend backend;
    RecordingProgram program{backend};
    uint16_t result = 0;
    std::vector<TPoint> buttons;  // origins in the dialog, in insertion order
    TView* focused = nullptr;
    TView* firstButton = nullptr;

    DialogRun(bool withEsc, uint16_t key)
        : DialogRun(withEsc, [key](TMemoryBackend& b) { b.pushKey(key); }) {}
    DialogRun(bool withEsc, const std::function<void(TMemoryBackend&)>& script,
              const TNodeInfoRec& info = sampleNode()) {
        program.onShot = [this](TView& modal) {
            auto& dialog = static_cast<TGroup&>(modal);
            dialog.forEachBackToFront([this](TView* v) {
                if (dynamic_cast<TButton*>(v) == nullptr) return;
                buttons.push_back(v->origin);
                if (!firstButton) firstButton = v;
            });
            focused = dialog.current;
        };
        backend.pushIdle(1);
        script(backend);
        result = uisupport::ExecDialog(*program.deskTop(),
                                       NodeInfoDialog(info, "CM,XA", withEsc, "0,12/21,5 sec"),
                                       nullptr, 0);
    }
    const ModalShot& shot() const { return program.shots.at(0); }
};

TEST(NodeInfoDialog, ShowsTheNodeInRowsOfLabelsAndValues) {
    DialogRun run(false, kbEnter);
    ASSERT_EQ(run.program.shots.size(), 1u);
    const ModalShot& shot = run.shot();
    EXPECT_EQ(shot.title, "Node Info");
    // 56 x 16, centred on the 80 x 23 desktop.
    EXPECT_EQ(shot.bounds, TRect(12, 3, 68, 19));
    const int left = shot.bounds.a.x, top = shot.bounds.a.y + 1;  // screen row of the desktop's 0

    struct Row {
        const char* label;
        const char* value;
    };
    const Row rows[] = {
        {"Node     :", "2:40000/17.0"},  {"System   :", ""},
        {"Sysop    :", "John O'neil"},   {"City     :", "Bad Homburg"},
        {"Flags    :", "<flags> CM,XA"}, {"Phone    :", "49-6172-\x03\r123456"},
        {"Cost     :", "0,12/21,5 sec"}, {"Password :", "********"},  // never the secret
    };
    for (int i = 0; i < 8; ++i) {
        const std::string& line = shot.rows.at(top + 2 + i);
        EXPECT_EQ(line.substr(left + 3, 10), rows[i].label);
        const std::string value = rows[i].value;
        EXPECT_EQ(line.substr(left + 14, 39), value + std::string(39 - value.size(), ' '))
            << rows[i].label;
        EXPECT_EQ(run.backend.cell(left + 14, top + 2 + i).attr, 0x1E) << rows[i].label;
    }
}

TEST(NodeInfoDialog, TextsOfTheFullFieldWidthShowWhole) {
    // Each of the nodelist's widest texts, its last character told apart.
    const std::string widest = std::string(kInfoTextWidth - 1, 'W') + "Z";
    TNodeInfoRec info = sampleNode();
    info.systemName = info.sysopName = info.city = info.phone = widest;
    DialogRun run(
        false, [](TMemoryBackend& b) { b.pushKey(kbEnter); }, info);
    ASSERT_EQ(run.program.shots.size(), 1u);
    const ModalShot& shot = run.shot();
    // Still on an 80 x 25 screen: the desktop of 80 x 23 holds the dialog whole.
    EXPECT_GE(shot.bounds.a.x, 0);
    EXPECT_LE(shot.bounds.b.x, 80);
    EXPECT_LE(shot.bounds.b.y, 23);
    const int left = shot.bounds.a.x, top = shot.bounds.a.y + 1;
    const std::string named = std::string(1, 'W') + std::string(kInfoTextWidth - 2, 'w') + "z";
    struct Row {
        int row;
        std::string value;
    };
    const Row rows[] = {{1, named}, {2, named}, {3, named}, {5, widest}};
    for (const Row& r : rows) {
        const std::string& line = shot.rows.at(top + 2 + r.row);
        EXPECT_EQ(line.substr(left + 14, kInfoTextWidth), r.value) << r.row;
        // The box's edge right of it, not a column of the text.
        EXPECT_EQ(static_cast<uint8_t>(line.at(left + 14 + kInfoTextWidth)), 0xB3) << r.row;
    }
}

TEST(NodeInfoDialog, OkAloneIsCentredAndBesideEscTheButtonsSitSideBySide) {
    DialogRun alone(false, kbEnter);
    ASSERT_EQ(alone.buttons.size(), 1u);
    EXPECT_EQ(alone.buttons[0], (TPoint{(56 - 20) / 2, 12}));
    EXPECT_EQ(alone.focused, alone.firstButton);

    DialogRun both(true, kbEnter);
    ASSERT_EQ(both.buttons.size(), 2u);
    EXPECT_EQ(both.buttons[0], (TPoint{8, 12}));
    EXPECT_EQ(both.buttons[1], (TPoint{28, 12}));
    EXPECT_EQ(both.focused, both.firstButton);  // the OK button
    const ModalShot& shot = both.shot();
    const ScreenPos ok = findOnScreen(shot.rows, "OK");
    const ScreenPos esc = findOnScreen(shot.rows, "ESC");
    ASSERT_TRUE(ok.found() && esc.found());
    EXPECT_EQ(ok.y, esc.y);
    EXPECT_LT(ok.x, esc.x);
}

TEST(NodeInfoDialog, EndsWithOkOnEnterAndWithCancelOnEscOrTheEscButton) {
    struct Case {
        bool withEsc;
        uint16_t key;
        uint16_t result;
    };
    // Esc has to cancel without an ESC button as well, hence both keys with both layouts.
    const Case cases[] = {
        {false, kbEnter, cmOK},
        {false, kbEsc, cmCancel},
        {true, kbEnter, cmOK},
        {true, kbEsc, cmCancel},
    };
    for (const Case& c : cases) {
        DialogRun run(c.withEsc, c.key);
        EXPECT_EQ(run.result, c.result) << c.withEsc << " " << c.key;
    }
    // A click on the ESC button: the dialog's origin (12,3) on the desktop is the
    // screen's (12,4); the button spans columns 28-47 and rows 12-14 of the dialog.
    DialogRun clicked(true, [](TMemoryBackend& b) { b.pushClick(TPoint{12 + 36, 4 + 13}); });
    // The click lands on column 36, row 13 of the dialog, well inside the button rather than on
    // its edge.
    EXPECT_EQ(clicked.result, cmCancel);
}

}  // namespace
}  // namespace nodelist
