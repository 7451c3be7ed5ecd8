// Buttons: every way of pressing one sends its command; the default button takes
// Enter; the look with its shadow.

#include <gtest/gtest.h>

#include <string>

#include "tv/backends/keydecoder.h"
#include "tv/backends/memorybackend.h"
#include "tv/controls/button.h"
#include "tv/controls/inputline.h"
#include "tv/controls/label.h"
#include "tv/controls/listviewer.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"

namespace tv {
namespace {

// A modal dialog with an input line, a list box, a "~Y~es" button (cmYes) and a
// default "~N~o" button (cmNo).
struct ButtonSite {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    std::unique_ptr<TDialog> dialog = std::make_unique<TDialog>(TRect(5, 3, 45, 15), "Buttons");
    TInputLine* input;
    TListBox* list;
    TButton* yes;
    TButton* no;

    ButtonSite() {
        input = dialog->insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 20));
        list = dialog->insert(std::make_unique<TListBox>(TRect(2, 4, 20, 7), 1, nullptr));
        list->newList(std::vector<std::string>{"one", "two"});
        yes = dialog->insert(
            std::make_unique<TButton>(TRect(2, 8, 12, 10), "~Y~es", cmYes, bfNormal));
        no = dialog->insert(
            std::make_unique<TButton>(TRect(14, 8, 24, 10), "~N~o", cmNo, bfDefault));
        backend.idleLimit = 5;
    }
    uint16_t run() { return program.deskTop()->execView(dialog); }
    // The screen position of a cell on a button's face, for the dialog once it runs
    // on the desktop.
    TPoint faceOf(const TButton* b) const {
        return program.deskTop()->makeGlobal(b->makeGlobal({3, 0}));
    }
};

TEST(Button, EachWayOfPressingSendsItsCommand) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        uint16_t expected;
    };
    const std::vector<Case> cases = {
        {"Enter presses the default button", {kbEnter}, cmNo},
        {"Space presses the focused button", {kbTab, kbTab, kbSpace}, cmYes},
        {"Enter presses the focused button standing in for the default",
         {kbTab, kbTab, kbEnter},
         cmYes},
        {"focus leaving a button gives Enter back to the default",
         {kbTab, kbTab, kbShiftTab, kbEnter},
         cmNo},
        {"Alt+hotkey presses from an input line", {kbAltY}, cmYes},
        {"plain hotkey presses when the list has the focus",
         {kbTab, static_cast<uint16_t>('y')},
         cmYes},
        {"plain hotkey goes into an input line", {static_cast<uint16_t>('y'), kbEnter}, cmNo},
    };
    for (const Case& c : cases) {
        ButtonSite site;
        for (uint16_t k : c.keys)
            site.backend.pushKey(k);
        EXPECT_EQ(site.run(), c.expected) << c.name;
        if (c.keys.front() == 'y') {
            EXPECT_EQ(site.input->data, "y") << c.name;
        }
    }
}

TEST(Button, ClickPressesOnlyWhenReleasedOverTheButton) {
    {
        ButtonSite site;
        site.backend.pushClick(site.faceOf(site.yes));
        EXPECT_EQ(site.run(), cmYes);
    }
    {
        ButtonSite site;
        const TPoint face = site.faceOf(site.yes);
        site.backend.pushEvent(TEvent::mouseAt(evMouseDown, face, mbLeftButton));
        site.backend.pushEvent(TEvent::mouseAt(evMouseMove, face + TPoint{0, 5}, mbLeftButton));
        site.backend.pushEvent(TEvent::mouseAt(evMouseUp, face + TPoint{0, 5}, 0));
        EXPECT_EQ(site.run(), cmCancel);  // nothing pressed: the script ran out
        // A plain button does not take the focus by a click.
        EXPECT_EQ(site.dialog->current, site.input);
    }
}

TEST(Button, BroadcastFlagSendsTheCommandToTheOwner) {
    // Counts broadcasts of one command.
    class Counter : public TView {
      public:
        explicit Counter(uint16_t cmd) : TView(TRect(0, 0, 0, 0)), cmd_(cmd) {
            eventMask = evBroadcast;
        }
        void handleEvent(TEvent& event) override {
            if (event.what == evBroadcast && event.message.command == cmd_) ++count;
        }
        int count = 0;

      private:
        uint16_t cmd_;
    };
    constexpr uint16_t cmPing = 200;
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "B");
    auto* counter = d->insert(std::make_unique<Counter>(cmPing));
    auto* button =
        d->insert(std::make_unique<TButton>(TRect(2, 2, 12, 4), "~P~ing", cmPing, bfBroadcast));
    program.insertWindow(std::move(d));
    button->press();
    EXPECT_EQ(counter->count, 1);
    TEvent queued;
    program.getEvent(queued);
    EXPECT_NE(queued.what, evCommand);  // nothing went to the queue
}

TEST(Button, DrawsACentredTitleWithAShadow) {
    ButtonSite site;
    site.program.deskTop()->insert(std::move(site.dialog));
    site.program.flushScreen();
    const TPoint at = site.no->makeGlobal({0, 0});
    // Ten cells: a blank, the face of eight, the shadow column.
    EXPECT_EQ(site.backend.row(at.y).substr(at.x, 10), std::string("    No   ") + "\xDC");
    EXPECT_EQ(site.backend.row(at.y + 1).substr(at.x, 10),
              std::string("  ") + std::string(8, '\xDF'));
    const uint8_t shadow = site.no->mapColor(8);
    EXPECT_EQ(site.backend.cell(at.x + 9, at.y).attr, shadow);
    EXPECT_EQ(site.backend.cell(at.x, at.y).attr, shadow);
    EXPECT_EQ(site.backend.cell(at.x + 2, at.y + 1).attr, shadow);
    // The default button's face and its hotkey letter.
    EXPECT_EQ(site.backend.cell(at.x + 1, at.y).attr, site.no->mapColor(2));
    EXPECT_EQ(site.backend.cell(at.x + 4, at.y).attr, site.no->mapColor(6));
    const TPoint yesAt = site.yes->makeGlobal({0, 0});
    EXPECT_EQ(site.backend.cell(yesAt.x + 1, yesAt.y).attr, site.yes->mapColor(1));
    EXPECT_EQ(site.backend.cell(yesAt.x + 3, yesAt.y).attr, site.yes->mapColor(5));
}

TEST(Label, HotkeyFocusesTheLinkAndLightsWhileItHasTheFocus) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "L");
    auto* a = d->insert(std::make_unique<TInputLine>(TRect(10, 2, 30, 3), 10));
    auto* b = d->insert(std::make_unique<TInputLine>(TRect(10, 4, 30, 5), 10));
    auto* label = d->insert(std::make_unique<TLabel>(TRect(2, 4, 9, 5), "~N~ame", b));
    auto* dialog = program.insertWindow(std::move(d));
    ASSERT_EQ(dialog->current, a);
    program.flushScreen();
    const TPoint at = label->makeGlobal({0, 0});
    EXPECT_EQ(backend.row(at.y).substr(at.x, 7), " Name  ");
    EXPECT_EQ(backend.cell(at.x + 2, at.y).attr, label->mapColor(1));
    EXPECT_EQ(backend.cell(at.x + 1, at.y).attr, label->mapColor(3));

    TEvent e = TEvent::key(kbAltN);
    dialog->handleEvent(e);
    EXPECT_EQ(dialog->current, b);
    program.flushScreen();
    EXPECT_EQ(backend.cell(at.x + 2, at.y).attr, label->mapColor(2));
    EXPECT_EQ(backend.cell(at.x + 1, at.y).attr, label->mapColor(4));

    a->focus();
    backend.pushEvent(TEvent::mouseAt(evMouseUp, at, 0));
    e = TEvent::mouseAt(evMouseDown, at + TPoint{3, 0}, mbLeftButton);
    dialog->handleEvent(e);
    EXPECT_EQ(dialog->current, b);
}

// What the terminal sent, decoded as the terminal backend decodes it, as the next input.
void pushTerminalInput(TMemoryBackend& backend, const std::string& bytes) {
    TKeyDecoder decoder;
    decoder.feed(bytes);
    decoder.escTimeout();
    TEvent e;
    while (decoder.next(e))
        backend.pushEvent(e);
}

TEST(Button, PastedTextPressesNoButton) {
    const std::string paste = "\x1b[200~is\rok y\r\x1b[201~";
    {
        // Into the input line: as text, its line ends dropped.
        ButtonSite site;
        pushTerminalInput(site.backend, paste);
        EXPECT_EQ(site.run(), cmCancel);  // the script ran out, nothing ended the dialog
        EXPECT_EQ(site.input->data, "isok y");
    }
    {
        // With the list focused the paste is dropped: no hot key, no default button.
        ButtonSite site;
        site.backend.pushKey(kbTab);
        pushTerminalInput(site.backend, paste);
        EXPECT_EQ(site.run(), cmCancel);
        EXPECT_EQ(site.list->focused, 0);
        EXPECT_EQ(site.input->data, "");
    }
}

}  // namespace
}  // namespace tv
