#pragma once
// A sunken single-line border along the whole bounds of the view.

#include "tv/core/view.h"

namespace uisupport {

class TBox : public tv::TView {
  public:
    // The style is kept for callers that pass one; 0 becomes 5. Drawing ignores it.
    TBox(const tv::TRect& bounds, uint8_t style);
    void draw() override;
    const tv::TPalette* getPalette() const override;

    uint8_t style;
};

}  // namespace uisupport
