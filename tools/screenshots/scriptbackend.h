#pragma once
// A screen in memory whose input is a script: keys, idle passes and the points
// where a picture of the screen is taken.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "tv/backends/memorybackend.h"

namespace screenshots {

struct Step {
    enum class Kind { Key, Idle, Shot };
    Kind kind = Kind::Idle;
    uint16_t key = 0;
    int idlePasses = 0;
    std::string shot;  // the picture's name
};

inline Step key(uint16_t code) {
    return {Step::Kind::Key, code, 0, {}};
}
// Waits that time out, each as long as the program asks, so that the idle
// processing runs and windows fill.
inline Step idle(int passes) {
    return {Step::Kind::Idle, 0, passes, {}};
}
inline Step shot(std::string name) {
    return {Step::Kind::Shot, 0, 0, std::move(name)};
}

class ScriptBackend : public tv::TMemoryBackend {
  public:
    using ShotHandler = std::function<void(const std::string& name, const tv::TScreenBuffer&)>;

    ScriptBackend(std::deque<Step> script, ShotHandler onShot);

    // The program waits with its screen drawn: the time to take the pictures due
    // now, then the script's next key or idle pass.
    bool waitEvent(tv::TEvent& event, int timeoutMs) override;

    // Whether the program has read the whole script.
    bool finished() const { return script_.empty(); }

  private:
    std::deque<Step> script_;
    ShotHandler onShot_;
};

}  // namespace screenshots
