#pragma once
// The border of a window: title, number, close and zoom icons; it moves and
// resizes its window by mouse.

#include "tv/core/view.h"

namespace tv {

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;

  private:
    void dragWindow(TEvent& event, uint8_t mode);
};

}  // namespace tv
