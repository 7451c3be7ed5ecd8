#pragma once
// A program for headless runs that records what the screen showed at each idle
// pass while a modal view was open on the desktop. A script that gives each box
// one idle pass before the key that closes it sees every box exactly once.
//
// Its options, each off until a test asks for it: the broadcasts of a command the
// program takes as the application would (recordBroadcasts), a command that runs a
// test's action (runOnCommand), a text read at each shot beside the screen
// (probeAtShot, say a file's content), the screen at every idle pass, modal or not
// (recordEveryIdle), the commands and the keys that reach the program unhandled
// (recordCommands, recordUnhandledKeys). The idle passes, the boxes seen opening
// and the deepest nesting are counted at every idle pass.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tv/backends/memorybackend.h"
#include "tv/core/program.h"
#include "tv/text/screenbuffer.h"
#include "tv/windows/desktop.h"
#include "tv/windows/window.h"

struct ModalShot {
    tv::TRect bounds;   // desktop coordinates of the modal view
    std::string title;  // of the modal window, empty for other views
    std::vector<std::string> rows;
    uint16_t helpCtx = 0;  // of the modal view
};

// The screen at one idle pass, modal view or not, as the backend last showed it.
struct IdleShot {
    std::vector<std::string> rows;
    tv::TScreenBuffer screen;  // with attributes
    uint16_t helpCtx = 0;      // of the program
};

// Over any program class: tv::TProgram, or an application whose own idle step and
// commands are part of what a test watches.
template <class Program>
class Recording : public Program {
  public:
    // Recorded for a broadcast whose infoPtr is null.
    static constexpr const char* kNoText = "<none>";

    // The backend first, then what else the program's constructor takes.
    template <class... More>
    explicit Recording(tv::TMemoryBackend& backend, More&&... more)
        : Program(backend, std::forward<More>(more)...), backend_(backend) {}

    void handleEvent(tv::TEvent& event) override {
        if (event.what == tv::evCommand) {
            const auto action = commandActions_.find(event.message.command);
            if (action != commandActions_.end()) {
                this->clearEvent(event);
                action->second();
                return;
            }
        }
        Program::handleEvent(event);
        if (event.what == tv::evCommand && recordCommands) {
            commands.push_back(event.message.command);
            this->clearEvent(event);
        } else if (event.what == tv::evKeyDown && recordUnhandledKeys) {
            keys.push_back(event.keyDown.keyCode);
            this->clearEvent(event);
        } else if (event.what == tv::evBroadcast) {
            const auto heard = broadcasts_.find(event.message.command);
            if (heard != broadcasts_.end()) {
                const auto* text = static_cast<const std::string*>(event.message.infoPtr);
                heard->second.push_back(text != nullptr ? *text : kNoText);
                this->clearEvent(event);
            }
        }
    }

    void idle() override {
        const int depth = modalViews();
        if (depth > depths_.back()) opened_ += depth - depths_.back();
        depths_.push_back(depth);
        Program::idle();
        ++idlePasses_;
        if (recordEveryIdle)
            idleShots.push_back({backend_.rows(), backend_.screen(), this->getHelpCtx()});
        tv::TView* modal = this->deskTop()->current;
        if (modal != nullptr && (modal->state & tv::sfModal)) {
            this->flushScreen();
            const auto* window = dynamic_cast<tv::TWindow*>(modal);
            shots.push_back({tv::TRect(modal->origin, modal->origin + modal->size),
                             window != nullptr ? window->title : std::string(), backend_.rows(),
                             modal->getHelpCtx()});
            if (probeAtShot) probed.push_back(probeAtShot());
            if (onShot) onShot(*modal);
        }
        if (onIdle) onIdle();
    }

    // Takes the broadcasts of `command` that reach the program, as the application does,
    // and records the text each points to (kNoText for none).
    void recordBroadcasts(uint16_t command) { broadcasts_[command]; }
    const std::vector<std::string>& broadcastTexts(uint16_t command) const {
        return broadcasts_.at(command);
    }

    // Takes `command` before the program sees it and runs `action` instead.
    void runOnCommand(uint16_t command, std::function<void()> action) {
        commandActions_[command] = std::move(action);
    }

    // Modal views open on the desktop now.
    int modalViews() const {
        int count = 0;
        this->deskTop()->forEach(
            [&count](tv::TView* v) { count += (v->state & tv::sfModal) ? 1 : 0; });
        return count;
    }
    int idlePasses() const { return idlePasses_; }
    // Boxes seen opening, counted at the idle passes: one that opens and closes between
    // two passes is not seen.
    int boxesOpened() const { return opened_; }
    // The most boxes open at once at any idle pass.
    int deepestNesting() const { return *std::max_element(depths_.begin(), depths_.end()); }

    // The screen of each shot as one text, rows joined.
    std::vector<std::string> shotTexts() const {
        std::vector<std::string> texts;
        for (const ModalShot& shot : shots) {
            std::string all;
            for (const std::string& row : shot.rows)
                all += row;
            texts.push_back(std::move(all));
        }
        return texts;
    }

    // Forgets the shots and what was read beside them.
    void clearShots() {
        shots.clear();
        probed.clear();
    }

    std::vector<ModalShot> shots;
    // When set, the screen at every idle pass, modal or not, into idleShots.
    bool recordEveryIdle = false;
    std::vector<IdleShot> idleShots;
    // When set, the commands and the keys that reach the program and that it leaves,
    // taken as an application's command table would take them.
    bool recordCommands = false;
    std::vector<uint16_t> commands;
    bool recordUnhandledKeys = false;
    std::vector<uint16_t> keys;
    // Read at each shot when set; one text per shot in `probed`.
    std::function<std::string()> probeAtShot;
    std::vector<std::string> probed;
    // Runs after each shot, for what a test records beside the screen.
    std::function<void(tv::TView& modal)> onShot;
    // Runs at the end of every idle pass, as an application's idle step would.
    std::function<void()> onIdle;

  private:
    tv::TMemoryBackend& backend_;
    std::map<uint16_t, std::vector<std::string>> broadcasts_;
    std::map<uint16_t, std::function<void()>> commandActions_;
    std::vector<int> depths_{0};  // boxes open at each idle pass
    int opened_ = 0;
    int idlePasses_ = 0;
};

using RecordingProgram = Recording<tv::TProgram>;
