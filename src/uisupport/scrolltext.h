#pragma once
// Text of a box taller than its view: the lines shown start at the value of a
// vertical scroll bar beside it, which the mouse, the wheel over the text and the keys
// move.

#include <string>
#include <vector>

#include "tv/controls/scrollbar.h"
#include "tv/core/view.h"

namespace uisupport {

class TScrollText : public tv::TView {
  public:
    // lines as the static text would wrap them; the bar (a sibling, not owned) gets
    // the range and the arrow and page keys: insert it in front of the box's buttons.
    TScrollText(const tv::TRect& bounds, std::vector<std::string> lines,
                tv::TScrollBar* vScrollBar);

    void draw() override;
    void handleEvent(tv::TEvent& event) override;
    const tv::TPalette* getPalette() const override;

  private:
    std::vector<std::string> lines_;
    tv::TScrollBar* vScrollBar_;
};

}  // namespace uisupport
