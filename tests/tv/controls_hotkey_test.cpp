// Hot keys of labels, clusters and buttons: Alt with the title's letter or digit, and
// how they share Alt+digit with the program's window selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/backends/memorybackend.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/inputline.h"
#include "tv/controls/label.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

constexpr uint16_t kbAlt1 = 0x7800, kbAlt3 = 0x7A00, kbAlt9 = 0x8000, kbAlt0 = 0x8100;

TEST(Keys, AltKeysOfLettersAndDigits) {
    struct Case {
        char c;
        uint16_t key;
    };
    const std::vector<Case> cases = {
        {'A', kbAltA}, {'x', kbAltX}, {'1', kbAlt1}, {'3', kbAlt3}, {'9', kbAlt9}, {'0', kbAlt0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(altKeyOf(c.c), c.key) << c.c;
        EXPECT_EQ(charOfAltKey(c.key),
                  static_cast<char>(std::toupper(static_cast<unsigned char>(c.c))))
            << c.c;
    }
    // No Alt form, or not an Alt key: the plain "a" and "3" carry their character.
    for (char c : {'-', ' ', '\xE4', '\0'})
        EXPECT_EQ(altKeyOf(c), 0) << static_cast<int>(c);
    for (uint16_t key : {uint16_t{0x1E61}, uint16_t{0x0433}, uint16_t{kbF1}, uint16_t{0x8200}})
        EXPECT_EQ(charOfAltKey(key), 0) << std::hex << key;
}

// Window 3 on the desktop, and a dialog with a label "~1~200" for its input line, radio
// buttons "~2~400" "~3~3600" "~9~600" "~0~ off" and a button "~4~ Reset".
struct HotKeySite {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    TWindow* window3;
    std::unique_ptr<TDialog> dialog = std::make_unique<TDialog>(TRect(5, 3, 45, 15), "Modem");
    TInputLine* other;
    TInputLine* speed;
    TRadioButtons* radio;

    HotKeySite() {
        window3 = program.insertWindow(std::make_unique<TWindow>(TRect(0, 0, 30, 8), "Three", 3));
        program.insertWindow(std::make_unique<TWindow>(TRect(0, 8, 30, 16), "Four", 4));
        other = dialog->insert(std::make_unique<TInputLine>(TRect(2, 1, 20, 2), 10));
        speed = dialog->insert(std::make_unique<TInputLine>(TRect(12, 2, 30, 3), 10));
        dialog->insert(std::make_unique<TLabel>(TRect(2, 2, 11, 3), "~1~200", speed));
        radio = dialog->insert(std::make_unique<TRadioButtons>(
            TRect(2, 4, 20, 8),
            std::vector<std::string>{"~2~400", "~3~3600", "~9~600", "~0~ off"}));
        dialog->insert(
            std::make_unique<TButton>(TRect(22, 4, 34, 6), "~4~ Reset", cmYes, bfNormal));
        other->focus();
        backend.idleLimit = 3;
    }
};

TEST(HotKeys, AltDigitChoosesTheControlInAModalDialog) {
    struct Case {
        const char* what;
        uint16_t key;
        uint16_t result;  // cmCancel: the dialog ran until the script ended
        uint32_t radio;
        bool speedCurrent;  // the label's link took the focus
        std::string typed;  // into the focused input line
    };
    const std::vector<Case> cases = {
        {"label focuses its link", kbAlt1, cmCancel, 0, true, ""},
        {"radio item", kbAlt3, cmCancel, 1, false, ""},
        {"Alt+9 radio item", kbAlt9, cmCancel, 2, false, ""},
        {"Alt+0 radio item", kbAlt0, cmCancel, 3, false, ""},
        {"button", 0x7B00, cmYes, 0, false, ""},
        {"plain digit goes into the input line", 0x0433, cmCancel, 0, false, "3"},
    };
    for (const Case& c : cases) {
        HotKeySite site;
        site.backend.pushKey(c.key);
        EXPECT_EQ(site.program.deskTop()->execView(site.dialog), c.result) << c.what;
        EXPECT_EQ(site.radio->value, c.radio) << c.what;
        EXPECT_EQ(site.dialog->current == site.speed, c.speedCurrent) << c.what;
        EXPECT_EQ(site.other->data, c.typed) << c.what;
        // The dialog's hot keys come first: window 3 stays behind.
        EXPECT_FALSE(site.window3->state & sfSelected) << c.what;
    }
}

TEST(HotKeys, AltDigitOutsideAModalDialogSelectsTheWindow) {
    HotKeySite site;
    TWindow* dialog = site.program.insertWindow(std::move(site.dialog));
    ASSERT_EQ(site.program.deskTop()->current, dialog);
    // No window 9: the key goes on to the dialog in front.
    site.backend.pushKey(kbAlt9);
    site.backend.pushKey(kbAlt3);
    site.program.run();
    EXPECT_EQ(site.radio->value, 2u);
    EXPECT_EQ(site.program.deskTop()->current, site.window3);
}

}  // namespace
}  // namespace tv
