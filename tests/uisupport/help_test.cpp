// F1: the help of the window or dialog in front, scrolling, closed with Esc.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_program.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "uisupport/dialogpage.h"
#include "uisupport/extapplication.h"
#include "uisupport/helpwindow.h"
#include "uisupport/messagebox.h"

namespace uisupport {
namespace {

using namespace tv;

// Opens help with F1 over the desktop and over a message box and reads what was on screen from the
// recorder's shots. HelpSite builds the application from one list of pages, which supplies both
// the status line and the help texts. A test queues its keys first; run() adds the quit command
// and starts the loop, and the shots are checked after it returns.
enum : uint16_t { cmAsk = 200 };

// The desktop's page: many keys, so that its help is longer than a small screen.
HelpPage desktopPage(int keys) {
    // The range takes in every 16-bit help context, so HelpSite lists this page last: the help
    // window and dialog pages before it get their contexts first.
    HelpPage page{0, 0xFFFF, "Desktop", "The desktop.", {helpKey(), exitKey(true)}, "DESK.CFG."};
    for (int i = 1; i <= keys; ++i)
        page.keys.push_back({"Ctrl+" + std::to_string(i), "Key number " + std::to_string(i) + "."});
    return page;
}

struct HelpSite {
    explicit HelpSite(TPoint size = {80, 25}, int keys = 3) : backend(size), app(backend) {
        std::vector<HelpPage> pages = {helpWindowPage(), dialogPage(), desktopPage(keys)};
        std::vector<TStatusDef> defs;
        // The definitions are made while the pages are still here; setHelpPages takes the list
        // over below.
        for (const HelpPage& page : pages)
            defs.push_back(statusDef(page));
        const TRect extent = app.getExtent();
        app.setStatusLine(std::make_unique<TExtStatusLine>(
            TRect(0, extent.b.y - 1, extent.b.x, extent.b.y), std::move(defs)));
        app.setHelpPages(std::move(pages));
        // The handler keeps this, so a HelpSite has to stay where it was built.
        app.runOnCommand(cmAsk, [this] {
            MessageBoxHelp(*app.deskTop(), "Sure?", {}, mfConfirmation | mfOKButton, hcNoContext);
        });
    }
    // An idle pass after each key lets its effect be recorded before the next key arrives.
    void key(uint16_t code) {
        backend.pushKey(code);
        backend.pushIdle(1);
    }
    void run() {
        backend.pushEvent(TEvent::command(evCommand, cmQuit));
        app.run();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        // Runs of shots with the same title count once, but a title that comes back later is
        // listed again, as Confirm is after its help closes.
        for (const ModalShot& shot : app.shots)
            if (out.empty() || out.back() != shot.title) out.push_back(shot.title);
        return out;
    }
    static bool shows(const ModalShot& shot, const std::string& text) {
        // Looks at one row at a time, so a phrase wrapped over two rows is not found.
        for (const std::string& row : shot.rows)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared before the application, which is constructed from it.
    TMemoryBackend backend;
    Recording<TExtApplication> app;
};

TEST(Help, F1OnTheDesktopShowsItsPageAndEscClosesIt) {
    HelpSite site;
    site.key(kbF1);
    site.key(kbF1);  // in the help: nothing more opens
    site.key(kbEsc);
    site.run();
    EXPECT_EQ(site.titles(), std::vector<std::string>{"Help: Desktop"});
    EXPECT_EQ(site.app.deepestNesting(), 1);
    ASSERT_FALSE(site.app.shots.empty());
    const ModalShot& help = site.app.shots.front();
    EXPECT_TRUE(HelpSite::shows(help, "The desktop."));
    EXPECT_TRUE(HelpSite::shows(help, "Ctrl+2  Key number 2."));
    EXPECT_TRUE(HelpSite::shows(help, "Data: DESK.CFG."));
    EXPECT_TRUE(HelpSite::shows(help, "man loglens"));
    EXPECT_EQ(help.rows.back().substr(0, 12), " Esc Close  ");
    EXPECT_EQ(site.app.modalViews(), 0);
}

TEST(Help, F1InADialogShowsTheDialogsPageAndEscLeavesTheDialogOpen) {
    HelpSite site;
    site.backend.pushEvent(TEvent::command(evCommand, cmAsk));
    site.backend.pushIdle(1);
    site.key(kbF1);
    site.key(kbEsc);  // closes the help
    site.key(kbEsc);  // and then the box
    site.run();
    EXPECT_EQ(site.titles(), (std::vector<std::string>{"Confirm", "Help: Dialogs", "Confirm"}));
    ASSERT_FALSE(site.app.shots.empty());
    // The box's status line names the dialog keys, with F1 Help.
    EXPECT_NE(site.app.shots.front().rows.back().find("F1 Help  Esc Cancel"), std::string::npos);
}

TEST(Help, TheHelpScrollsToItsEndOnASmallScreen) {
    HelpSite site({40, 12}, 30);
    site.key(kbF1);
    site.backend.pushWheel({10, 5}, mwDown);  // three lines, over the text
    site.backend.pushIdle(1);
    site.key(kbPgDn);
    site.key(kbCtrlPgDn);
    site.key(kbEsc);
    site.run();
    // Shots 0 to 3 belong to F1, the wheel, PgDn and Ctrl+PgDn, in this order; with fewer, the
    // indexes below would run past the end.
    ASSERT_GE(site.app.shots.size(), 4u);
    const ModalShot& top = site.app.shots[0];
    EXPECT_TRUE(HelpSite::shows(top, "The desktop."));
    EXPECT_FALSE(HelpSite::shows(top, "man loglens"));
    EXPECT_FALSE(HelpSite::shows(site.app.shots[1], "The desktop."));  // the wheel
    EXPECT_NE(site.app.shots[2].rows, site.app.shots[1].rows);         // PgDn
    EXPECT_TRUE(HelpSite::shows(site.app.shots[3], "man loglens"));
    EXPECT_EQ(top.bounds.width(), 40);  // the whole width of a small screen
}

}  // namespace
}  // namespace uisupport
