#pragma once
// A modal window in grey: Esc cancels, Enter presses the default button.

#include "tv/windows/window.h"

namespace tv {

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string title);
    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
    const TPalette* getPalette() const override;
};

}  // namespace tv
