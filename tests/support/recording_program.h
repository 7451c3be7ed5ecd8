#pragma once
// A program for headless runs that records what the screen showed at each idle
// pass while a modal view was open on the desktop. A script that gives each box
// one idle pass before the key that closes it sees every box exactly once.

#include <functional>
#include <string>
#include <vector>

#include "tv/desktop.h"
#include "tv/memorybackend.h"
#include "tv/program.h"
#include "tv/window.h"

struct ModalShot {
    tv::TRect bounds;   // desktop coordinates of the modal view
    std::string title;  // of the modal window, empty for other views
    std::vector<std::string> rows;
};

class RecordingProgram : public tv::TProgram {
  public:
    explicit RecordingProgram(tv::TMemoryBackend& backend) : TProgram(backend), backend_(backend) {}

    void idle() override {
        TProgram::idle();
        tv::TView* modal = deskTop()->current;
        if (modal != nullptr && (modal->state & tv::sfModal)) {
            flushScreen();
            const auto* window = dynamic_cast<tv::TWindow*>(modal);
            shots.push_back({tv::TRect(modal->origin, modal->origin + modal->size),
                             window != nullptr ? window->title : std::string(), backend_.rows()});
            if (onShot) onShot(*modal);
        }
        if (onIdle) onIdle();
    }

    // Modal views open on the desktop now.
    int modalViews() const {
        int count = 0;
        deskTop()->forEach([&count](tv::TView* v) { count += (v->state & tv::sfModal) ? 1 : 0; });
        return count;
    }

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

    std::vector<ModalShot> shots;
    // Runs after each shot, for what a test records beside the screen.
    std::function<void(tv::TView& modal)> onShot;
    // Runs at the end of every idle pass, as an application's idle step would.
    std::function<void()> onIdle;

  protected:
    tv::TMemoryBackend& backend_;
};
