#include "scriptbackend.h"

#include <chrono>
#include <thread>
#include <utility>

namespace screenshots {

ScriptBackend::ScriptBackend(std::deque<Step> script, ShotHandler onShot)
    : TMemoryBackend({80, 25}), script_(std::move(script)), onShot_(std::move(onShot)) {}

bool ScriptBackend::waitEvent(tv::TEvent& event, int timeoutMs) {
    while (!script_.empty() && script_.front().kind == Step::Kind::Shot) {
        onShot_(script_.front().shot, screen());
        script_.pop_front();
    }
    if (!script_.empty()) {
        Step& step = script_.front();
        if (step.kind == Step::Kind::Key) {
            pushKey(step.key);
            script_.pop_front();
        } else {
            // As long as a terminal would wait: the line windows refresh by the clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
            pushIdle(1);
            if (--step.idlePasses <= 0) script_.pop_front();
        }
    }
    // Past the script's end the memory screen's own limit ends the run.
    return TMemoryBackend::waitEvent(event, timeoutMs);
}

}  // namespace screenshots
