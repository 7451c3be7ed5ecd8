#pragma once
// The caption of another control: a click or its hotkey focuses that control, and
// it lights up while the control has the focus.

#include <string>

#include "tv/controls/statictext.h"

namespace tv {

class TLabel : public TStaticText {
  public:
    TLabel(const TRect& bounds, std::string text, TView* link);

    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    // Whether the linked control has the focus (drawn in the "selected" colours).
    bool light() const;

    TView* link;

  protected:
    void focusLink(TEvent& event);
};

}  // namespace tv
