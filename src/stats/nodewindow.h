#pragma once
// The base of the per-line windows: Esc or a right click closes the window.

#include <string>

#include "tv/window.h"

namespace stats {

class TNodeWindow : public tv::TWindow {
  public:
    TNodeWindow(const tv::TRect& bounds, std::string title);
    void handleEvent(tv::TEvent& event) override;

  private:
    // Queued, so that the window goes after the current event; it names this
    // window, which need not be the selected one by the time it arrives.
    void queueClose();
    bool foreignWindowCommand(const tv::TEvent& event) const;
};

}  // namespace stats
