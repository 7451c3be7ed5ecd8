// Event routing, modal execution and Z order of groups.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/recording_program.h"
#include "tv/backends/memorybackend.h"
#include "tv/controls/scrollbar.h"
#include "tv/controls/scroller.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"
#include "tv/windows/frame.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

// A view that records every event it sees and consumes what it is told to.
class Recorder : public TView {
  public:
    // The log is held by reference and shared by several recorders, so it must outlive the group
    // that owns them. The options are added to the defaults, and the full mask lets every event
    // class in, so what is logged depends on routing alone.
    Recorder(std::vector<std::string>& log, std::string name, uint16_t opts, bool consume = false)
        : TView(TRect(0, 0, 1, 1)), log_(log), name_(std::move(name)), consume_(consume) {
        options |= opts;
        eventMask = 0xFFFF;
    }
    void handleEvent(TEvent& event) override {
        // Logged before clearing, so a consuming view still appears in the log.
        log_.push_back(name_);
        if (consume_) clearEvent(event);
    }

  private:
    std::vector<std::string>& log_;
    std::string name_;
    bool consume_;
};

// The views are inserted in a different order from the one expected, which shows that the phase
// decides and not the position in the group. "other" is selectable but neither current nor marked
// for a phase, so it must not see the key. A consumed key stops before the post-process phase.
TEST(GroupRouting, KeysGoToPreProcessThenFocusedThenPostProcess) {
    for (bool focusedConsumes : {false, true}) {
        std::vector<std::string> log;
        TGroup group(TRect(0, 0, 10, 10));
        group.insert(std::make_unique<Recorder>(log, "post", ofPostProcess));
        auto* focused =
            group.insert(std::make_unique<Recorder>(log, "focused", ofSelectable, focusedConsumes));
        group.insert(std::make_unique<Recorder>(log, "pre", ofPreProcess));
        group.insert(std::make_unique<Recorder>(log, "other", ofSelectable));
        ASSERT_EQ(group.current, focused);  // the first selectable view inserted

        TEvent event = TEvent::key(kbF3);
        group.handleEvent(event);
        const std::vector<std::string> expected =
            focusedConsumes ? std::vector<std::string>{"pre", "focused"}
                            : std::vector<std::string>{"pre", "focused", "post"};
        EXPECT_EQ(log, expected) << "focused consumes: " << focusedConsumes;
    }
}

TEST(GroupRouting, BroadcastsAndPrivateClassesReachEveryView) {
    for (uint16_t what : {uint16_t(evBroadcast), uint16_t(0x301), uint16_t(0x302)}) {
        std::vector<std::string> log;
        TGroup group(TRect(0, 0, 10, 10));
        group.insert(std::make_unique<Recorder>(log, "a", ofSelectable));
        group.insert(std::make_unique<Recorder>(log, "b", 0));
        group.insert(std::make_unique<Recorder>(log, "c", ofPostProcess));
        // message() returns null because no recorder clears the event, even though all three have
        // seen it.
        EXPECT_EQ(message(&group, what, 7, nullptr), nullptr);
        // Only who was reached matters here, not in which order.
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"})) << std::hex << what;
    }
}

// A window that answers the query class it was given for its node.
class NodeWindow : public TWindow {
  public:
    NodeWindow(const TRect& r, uint16_t queryClass, int node)
        : TWindow(r, "Node", node), queryClass_(queryClass), node_(node) {
        // Adds the query class to the window's mask, since a view is not given events outside its
        // mask; the classes it already accepted stay.
        eventMask |= queryClass;
    }
    void handleEvent(TEvent& event) override {
        // Compares the whole class instead of testing bits: 0x301 and 0x302 have 0x300 in common,
        // so a bit test would match both.
        if (event.what == queryClass_ && event.message.command == node_) {
            // Clearing is the answer itself: message() then returns the view that cleared the
            // event.
            clearEvent(event);
            return;
        }
        TWindow::handleEvent(event);
    }

  private:
    uint16_t queryClass_;
    int node_;
};

// Node 2 exists in both classes and node 3 only in 0x302, so class and number must both match. A
// query that no window answers gives null.
TEST(GroupRouting, MessageReturnsTheWindowThatAnswersAQuery) {
    TMemoryBackend backend;
    TProgram program(backend);
    TDeskTop* desk = program.deskTop();
    auto* bph2 = desk->insert(std::make_unique<NodeWindow>(TRect(0, 0, 20, 8), 0x301, 2));
    auto* line2 = desk->insert(std::make_unique<NodeWindow>(TRect(5, 5, 25, 13), 0x302, 2));
    auto* line3 = desk->insert(std::make_unique<NodeWindow>(TRect(9, 9, 30, 16), 0x302, 3));

    EXPECT_EQ(message(desk, 0x301, 2, nullptr), bph2);
    EXPECT_EQ(message(desk, 0x302, 2, nullptr), line2);
    EXPECT_EQ(message(desk, 0x302, 3, nullptr), line3);
    EXPECT_EQ(message(desk, 0x301, 3, nullptr), nullptr);
    EXPECT_EQ(message(desk, 0x302, 4, nullptr), nullptr);
}

TEST(GroupRouting, MouseGoesToTheFrontViewUnderIt) {
    std::vector<std::string> log;
    TGroup group(TRect(0, 0, 10, 10));
    group.state |= sfSelected;  // an unselected group takes the first click to select itself
    auto* back = group.insert(std::make_unique<Recorder>(log, "back", 0));
    // A recorder starts as a single cell at the origin, so it gets its real area after it is
    // inserted.
    back->changeBounds(TRect(0, 0, 5, 5));
    auto* front = group.insert(std::make_unique<Recorder>(log, "front", 0));
    front->changeBounds(TRect(2, 2, 6, 6));

    // The point 3,3 lies in both views and goes to the one inserted later, which is in front. The
    // right and bottom edges of a rectangle are outside it, so 5,5 belongs to front alone, and 8,8
    // hits nothing and leaves the log empty.
    for (auto [where, expected] : std::vector<std::pair<TPoint, std::string>>{
             {{1, 1}, "back"}, {{3, 3}, "front"}, {{5, 5}, "front"}, {{8, 8}, ""}}) {
        log.clear();
        TEvent e = TEvent::mouseAt(evMouseDown, where, mbLeftButton);
        group.handleEvent(e);
        EXPECT_EQ(log.empty() ? "" : log.front(), expected) << where.x << "," << where.y;
    }
}

TEST(ModalExecution, ReturnsTheEndingCommandAndIdleKeepsRunning) {
    struct Case {
        uint16_t key;
        uint16_t expected;
    };
    // Key 0 stands for the case without a key, where cmOK is queued as a command instead.
    for (const Case c : {Case{kbEsc, cmCancel}, Case{0, cmOK}}) {
        TMemoryBackend backend;
        RecordingProgram program(backend);
        auto dialog = std::make_unique<TDialog>(TRect(10, 5, 50, 15), "Test");
        // The idle passes are queued ahead of the ending event, so the modal loop has to run
        // through them before it can return.
        backend.pushIdle(5);
        if (c.key)
            backend.pushKey(c.key);
        else
            backend.pushEvent(TEvent::command(evCommand, cmOK));
        // execView borrows the dialog through the caller's pointer and gives it back, no longer
        // inserted and no longer modal, so the caller can still read it.
        const uint16_t result = program.deskTop()->execView(dialog);
        EXPECT_EQ(result, c.expected);
        EXPECT_GE(program.idlePasses(), 5);
        ASSERT_TRUE(dialog);  // the caller keeps the dialog
        EXPECT_EQ(dialog->owner, nullptr);
        EXPECT_FALSE(dialog->getState(sfModal));
    }
}

TEST(ModalExecution, QuitRequestEndsTheModalLoopAndTheProgram) {
    TMemoryBackend backend;
    TProgram program(backend);
    auto dialog = std::make_unique<TDialog>(TRect(10, 5, 50, 15), "Test");
    backend.idleLimit = 3;  // then the backend reports a quit request
    // A quit request ends the modal view as if it had been cancelled, and the request stays set
    // for the program's own loop.
    EXPECT_EQ(program.deskTop()->execView(dialog), cmCancel);
    program.run();  // returns at once instead of waiting for cmQuit
    EXPECT_TRUE(program.quitRequested());
}

// A dialog with a scrolled view that runs the next dialog of a chain on F2 and
// records how it looks whenever the probe command reaches it.
class ChainDialog : public TDialog {
  public:
    // The test queues this command to ask whichever dialog is modal at that moment to record
    // itself.
    static constexpr uint16_t kProbe = 200;
    struct Look {
        std::string title;
        bool selected;
        bool frameActive;
        bool barVisible;
        int scrolled;
    };

    // next makes the following dialog only when F2 arrives, so each link of the chain is built
    // while the one before it is already running.
    ChainDialog(const TRect& r, std::string title, std::vector<Look>& looks,
                std::function<std::unique_ptr<TDialog>()> next)
        : TDialog(r, std::move(title)), looks_(looks), next_(std::move(next)) {
        TScrollBar* bar = standardScrollBar(sbVertical | sbHandleKeyboard);
        TRect inner = getExtent();
        inner.grow(-1, -1);
        scroller_ = insert(std::make_unique<TScroller>(inner, nullptr, bar));
        // A hundred lines are far more than the view holds, so Page Down has room to move, while
        // the width equal to the view leaves nothing to scroll sideways.
        scroller_->setLimit(inner.width(), 100);
        bar_ = bar;
    }

    void handleEvent(TEvent& event) override {
        if (event.what == evKeyDown && event.keyDown.keyCode == kbF2 && next_) {
            // Cleared first, because the call below runs a whole event loop of its own before this
            // handler returns.
            clearEvent(event);
            std::unique_ptr<TDialog> next = next_();
            // Runs in the owner, as a sibling above this dialog, and blocks until the next one
            // ends. The local pointer still owns that dialog afterwards and deletes it on return.
            owner->execView(next);
            return;
        }
        if (event.what == evCommand && event.message.command == kProbe) {
            clearEvent(event);
            // Records the state at the moment of the probe, since the dialogs of the chain are
            // gone or changed by the time the test checks it.
            looks_.push_back({title, getState(sfSelected | sfActive), frame->getState(sfActive),
                              bar_->getState(sfVisible), scroller_->delta.y});
            return;
        }
        TDialog::handleEvent(event);
    }

  private:
    std::vector<Look>& looks_;
    std::function<std::unique_ptr<TDialog>()> next_;
    TScroller* scroller_ = nullptr;
    TScrollBar* bar_ = nullptr;
};

TEST(ModalExecution, TheDialogUnderABoxIsSelectedAndActiveAgainWhenTheBoxEnds) {
    TMemoryBackend backend;
    TProgram program(backend);
    std::vector<ChainDialog::Look> looks;
    auto makeBox = [] { return std::make_unique<TDialog>(TRect(30, 8, 50, 12), "Box"); };
    // Captures looks and makeBox by reference; both live in the test body and outlast the chain.
    auto makeMiddle = [&] {
        return std::make_unique<ChainDialog>(TRect(5, 3, 60, 18), "Middle", looks, makeBox);
    };
    auto outer = std::make_unique<ChainDialog>(TRect(0, 0, 70, 20), "Outer", looks, makeMiddle);
    const TEvent probe = TEvent::command(evCommand, ChainDialog::kProbe);
    // All input is queued before the first dialog runs. Which dialog gets an event depends on
    // which one is modal when it is read, so the order of these lines is the scenario itself.
    backend.pushKey(kbF2);    // the middle dialog over the outer one
    backend.pushKey(kbF2);    // the box over the middle dialog
    backend.pushKey(kbEsc);   // the box ends
    backend.pushKey(kbPgDn);  // reaches the middle dialog again
    backend.pushEvent(probe);
    backend.pushKey(kbEsc);  // the middle dialog ends
    backend.pushEvent(probe);
    backend.pushKey(kbEsc);
    EXPECT_EQ(program.deskTop()->execView(outer), cmCancel);

    // One probe follows the end of the box and one the end of the middle dialog, so the looks come
    // from the inside out: Middle, then Outer.
    ASSERT_EQ(looks.size(), 2u);
    for (const ChainDialog::Look& look : looks) {
        EXPECT_TRUE(look.selected) << look.title;
        EXPECT_TRUE(look.frameActive) << look.title;
        EXPECT_TRUE(look.barVisible) << look.title;
    }
    EXPECT_EQ(looks[0].title, "Middle");
    // Page Down came after the box had ended, so a scrolled view shows that the keyboard reaches
    // the middle dialog's bar again.
    EXPECT_GT(looks[0].scrolled, 0);
    EXPECT_EQ(looks[1].title, "Outer");
}

}  // namespace
}  // namespace tv
