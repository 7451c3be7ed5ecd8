#pragma once
// A view onto a larger virtual area: delta is the area's point shown at the view's
// top-left corner, limit the area's size. The scroll bars move it; they handle the
// keyboard themselves (make them post-process views).

#include "tv/core/view.h"

namespace tv {

class TScrollBar;

class TScroller : public TView {
  public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void changeBounds(const TRect& bounds) override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;

    // Takes delta from the scroll bars and redraws when it moved.
    virtual void scrollDraw();
    void scrollTo(int x, int y);
    // Size of the virtual area; the bars' ranges follow.
    void setLimit(int x, int y);

    TPoint delta;
    TPoint limit;
    TScrollBar* hScrollBar = nullptr;
    TScrollBar* vScrollBar = nullptr;

  private:
    void showBar(TScrollBar* bar);
};

}  // namespace tv
