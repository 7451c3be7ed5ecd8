// cmQuit ends the program from anywhere: every modal loop open ends as Esc would end
// it, then the event loop.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "support/recording_program.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"

namespace tv {
namespace {

enum : uint16_t { cmOpenDialogs = 200 };

// A dialog that opens another one on cmOpenDialogs.
class OpeningDialog : public TDialog {
  public:
    explicit OpeningDialog(std::function<void()> openInner)
        : TDialog(TRect(10, 5, 50, 15), "Dialog"), openInner_(std::move(openInner)) {}
    void handleEvent(TEvent& event) override {
        TDialog::handleEvent(event);
        if (event.what == evCommand && event.message.command == cmOpenDialogs) {
            clearEvent(event);
            openInner_();
        }
    }

  private:
    std::function<void()> openInner_;
};

// A command that opens a dialog and, inside it, depth - 1 more; what each returned is kept.
struct NestedDialogs {
    explicit NestedDialogs(int depth) : program(backend) {
        program.runOnCommand(cmOpenDialogs, [this, depth] { open(depth); });
    }
    void open(int depth) {
        auto dialog = std::make_unique<OpeningDialog>([this, depth] { open(depth - 1); });
        backend.pushIdle(1);
        backend.pushEvent(depth == 1 ? TEvent::command(evCommand, cmQuit)
                                     : TEvent::command(evCommand, cmOpenDialogs));
        const size_t index = results.size();
        results.push_back(0);
        results[index] = program.deskTop()->execView(dialog);
    }

    TMemoryBackend backend{TPoint{80, 25}};
    Recording<TProgram> program;
    std::vector<uint16_t> results;
};

TEST(Quit, ACommandInsideNestedDialogsClosesEachAsEscWouldAndEndsTheRun) {
    for (int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        NestedDialogs site(depth);
        const int views = site.program.deskTop()->subviewCount();
        site.backend.pushEvent(TEvent::command(evCommand, cmOpenDialogs));
        // Far beyond the script: a run that did not end would go on idling.
        site.backend.idleLimit = 200;
        site.program.run();
        EXPECT_EQ(site.results, std::vector<uint16_t>(static_cast<size_t>(depth), cmCancel));
        EXPECT_TRUE(site.program.quitRequested());
        EXPECT_LT(site.program.idlePasses(), 50);
        EXPECT_EQ(site.program.deskTop()->subviewCount(), views);  // every dialog gone
    }
}

TEST(Quit, ANewRunStartsWithoutTheLastOnesRequest) {
    TMemoryBackend backend{TPoint{80, 25}};
    Recording<TProgram> program{backend};
    backend.pushEvent(TEvent::command(evCommand, cmQuit));
    program.run();
    ASSERT_TRUE(program.quitRequested());
    backend.pushIdle(3);
    backend.pushEvent(TEvent::command(evCommand, cmQuit));
    const int before = program.idlePasses();
    program.run();
    EXPECT_EQ(program.idlePasses() - before, 3);
}

}  // namespace
}  // namespace tv
