#pragma once
// The base of the per-line windows: titled with their line, which a narrow frame
// keeps in sight; Esc or a right click closes the window. Charts over all lines close
// the same way.

#include <cstdint>
#include <string>
#include <vector>

#include "tv/windows/window.h"
#include "uisupport/keytable.h"

namespace uisupport {

class TNodeWindow : public tv::TWindow {
  public:
    // Titled name + " (Node n)"; a frame too narrow for that shows shortName +
    // " (Node n)", "Node n" or n alone.
    TNodeWindow(const tv::TRect& bounds, const std::string& name, const std::string& shortName,
                int32_t node);
    void handleEvent(tv::TEvent& event) override;

  protected:
    // A window of that kind over all lines, titled title.
    TNodeWindow(const tv::TRect& bounds, const std::string& title);

  private:
    // Queued, so that the window goes after the current event; it names this
    // window, which need not be the selected one by the time it arrives.
    void queueClose();
    bool foreignWindowCommand(const tv::TEvent& event) const;
};

// The keys of such a window for its page: the application's and F1 first, then its own,
// then closing it, the next window and Alt+X.
std::vector<KeyAction> nodeWindowKeys(std::vector<KeyAction> own);

}  // namespace uisupport
