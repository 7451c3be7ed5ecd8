// Lookups from the user interface: an unreadable index block ends the program
// with exit code 1 from inside a modal dialog.

#include <gtest/gtest.h>

#include <stdexcept>

#include "nodelist/indexerror.h"
#include "nodelist/nodelookup.h"
#include "tv/desktop.h"
#include "tv/dialog.h"
#include "tv/keys.h"
#include "tv/memorybackend.h"
#include "tv/program.h"

namespace nodelist {
namespace {

using namespace tv;

// A command of this test's own, handled by LookupProgram to open the dialog from inside the
// program's event loop.
constexpr uint16_t kOpenDialog = 300;
constexpr uint16_t kLookUpKey = 0x266C;  // "l"

bool unreadableIndex(const std::string&, TNodeInfoRec&) {
    throw IndexBlockUnreadable("index block 7 ends early");
}

// A dialog that looks a node up on a key, as the outbound's dialogs do.
class LookupDialog : public TDialog {
  public:
    // The counter belongs to the program and is held by reference, so the test can still read it
    // when the dialog is gone.
    LookupDialog(NodeLookup lookup, int& lookups)
        : TDialog(TRect(10, 5, 50, 15), "Lookup"), lookup_(std::move(lookup)), lookups_(lookups) {}
    void handleEvent(TEvent& event) override {
        if (event.what == evKeyDown && event.keyDown.keyCode == kLookUpKey) {
            ++lookups_;
            TNodeInfoRec info;
            // Overwrites the initial true. A false afterwards therefore shows that lookUpNode
            // returned normally, with the exception dealt with inside it.
            found = lookUpNode(*programOf(this), lookup_, "2:2490/17.0", info);
            clearEvent(event);
            return;
        }
        TDialog::handleEvent(event);
    }
    bool found = true;

  private:
    NodeLookup lookup_;
    int& lookups_;
};

class LookupProgram : public TProgram {
  public:
    LookupProgram(TBackend& backend, NodeLookup lookup) : TProgram(backend), lookup_(lookup) {}
    void handleEvent(TEvent& event) override {
        if (event.what == evCommand && event.message.command == kOpenDialog) {
            auto dialog = std::make_unique<LookupDialog>(lookup_, lookups);
            // Runs the dialog's own loop within this call. The dialog stays owned here, so its
            // found can be read once the loop has ended.
            dialogResult = deskTop()->execView(dialog);
            dialogFound = dialog->found;
            clearEvent(event);
            return;
        }
        TProgram::handleEvent(event);
    }
    // Starts at 0 and dialogFound at true, neither of which the first test expects, so a dialog
    // that never ran can't pass for one that was ended.
    uint16_t dialogResult = 0;
    bool dialogFound = true;
    int lookups = 0;

  private:
    NodeLookup lookup_;
};

TEST(NodeLookup, UnreadableIndexEndsTheDialogAndTheProgramWithExitCodeOne) {
    TMemoryBackend backend;
    LookupProgram program(backend, unreadableIndex);
    // The order matters: the command opens the dialog, and the keys behind it are there for the
    // dialog's loop.
    backend.pushEvent(TEvent::command(evCommand, kOpenDialog));
    backend.pushIdle(1);
    backend.pushKey(kLookUpKey);
    // Were the loops still running, these would look up again and then quit.
    backend.pushKey(kLookUpKey);
    backend.pushKey(kbEsc);
    backend.pushKey(0x2D00);  // Alt+X
    program.run();
    // A count of 1 shows that the second lookup key no longer reached the dialog.
    EXPECT_EQ(program.lookups, 1);
    EXPECT_FALSE(program.dialogFound);
    EXPECT_EQ(program.dialogResult, cmCancel);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.quitRequested());
    EXPECT_FALSE(backend.quitRequested());  // not the test backend's safety net
}

TEST(NodeLookup, OtherOutcomesLeaveTheProgramRunning) {
    TMemoryBackend backend;
    TProgram program(backend);
    TNodeInfoRec info;
    // Fills info before it compares the address; the result alone says whether the node was found.
    auto found = [](const std::string& address, TNodeInfoRec& i) {
        i.node = 17;
        return address == "2:2490/17.0";
    };
    EXPECT_TRUE(lookUpNode(program, found, "2:2490/17.0", info));
    EXPECT_EQ(info.node, 17);
    EXPECT_FALSE(lookUpNode(program, found, "2:2490/18.0", info));
    auto failing = [](const std::string&, TNodeInfoRec&) -> bool {
        throw std::runtime_error("something else");
    };
    // An exception of another type passes through to the caller and sets neither the exit code nor
    // the quit request; turning the error into a program end is kept for IndexBlockUnreadable.
    EXPECT_THROW(lookUpNode(program, failing, "2:2490/17.0", info), std::runtime_error);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(program.quitRequested());
}

}  // namespace
}  // namespace nodelist
