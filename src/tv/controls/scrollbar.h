#pragma once
// A scroll bar: value within min..max, arrows, page areas and a draggable indicator.
// Vertical when one column wide, else horizontal.

#include "tv/core/view.h"

namespace tv {

class TScrollBar : public TView {
  public:
    explicit TScrollBar(const TRect& bounds);
    void draw() override;
    // Mouse and wheel on the bar; keys (arrows, pages, ends) when it is a post-process view
    // of an active owner.
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    // Tells the owner (broadcast cmScrollBarChanged) when the value changed.
    virtual void scrollDraw();
    // How far a click on a part moves the value (negative towards min).
    virtual int scrollStep(int part);
    // Clamps everything into a valid state; the owner hears of a changed value.
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

    // Parts of the bar a mouse click can hit. Bit 1 set: a page part; bit 0 set:
    // towards max.
    enum Part {
        sbLeftArrow,
        sbRightArrow,
        sbPageLeft,
        sbPageRight,
        sbUpArrow,
        sbDownArrow,
        sbPageUp,
        sbPageDown,
        sbIndicator
    };

    // Cell of the indicator along the bar (1 .. length-2).
    int getPos() const;
    // Length of the bar in cells (at least 3).
    int getSize() const;
    // The part under a point in the bar's own coordinates, -1 for none.
    int partAt(TPoint local) const;
    bool vertical() const { return size.x == 1; }

  private:
    // The value that an indicator at cell pos stands for.
    int valueAtPos(int pos) const;
};

}  // namespace tv
