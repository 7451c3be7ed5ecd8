// How long the program waits for input: after an event the idle processing comes
// within the usual timeout; only a wait that follows an idle pass may be the
// longer one the application asks for.

#include <gtest/gtest.h>

#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"

namespace tv {
namespace {

class SleepyProgram : public TProgram {
  public:
    using TProgram::TProgram;
    int idleWaitMs() override { return 900; }
};

TEST(IdleWait, OnlyAWaitAfterAnIdlePassTakesTheApplicationsTimeout) {
    TMemoryBackend backend{TPoint{80, 25}};
    SleepyProgram program{backend};
    // The in-memory backend's clock moves on by the timeout of each idle pass.
    struct Step {
        bool key;
        uint32_t waitedMs;
    };
    const Step steps[] = {{false, 50}, {false, 900}, {false, 900}, {true, 0},
                          {false, 50}, {false, 900}, {true, 0},    {false, 50}};
    for (const Step& step : steps) {
        if (step.key)
            backend.pushKey(kbF10);
        else
            backend.pushIdle(1);
        const uint32_t before = backend.timeMs;
        TEvent event;
        program.getEvent(event);
        EXPECT_EQ(backend.timeMs - before, step.waitedMs);
    }
}

}  // namespace
}  // namespace tv
