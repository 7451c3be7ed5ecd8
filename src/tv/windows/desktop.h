#pragma once
// The area between menu bar and status line: a background and the windows.

#include "tv/core/group.h"

namespace tv {

class TBackground : public TView {
  public:
    TBackground(const TRect& bounds, uint8_t pattern);
    void draw() override;
    const TPalette* getPalette() const override;

    uint8_t pattern;
};

class TDeskTop : public TGroup {
  public:
    static constexpr uint8_t kDefaultPattern = 0xB0;

    explicit TDeskTop(const TRect& bounds);
    void handleEvent(TEvent& event) override;
    // Arrange the tileable windows over the extent r.
    void tile(const TRect& r);
    void cascade(const TRect& r);

    TBackground* background = nullptr;
};

}  // namespace tv
