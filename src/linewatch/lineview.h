#pragma once
// The base of the two views a multiline window holds, one at a time: the mailer's
// side of a line (TMcMailView) and the BBS caller's status (TRaNodeView).

#include <cstdint>

#include "tv/core/group.h"
#include "tv/core/view.h"

namespace linewatch {

class TLineView : public tv::TView {
  public:
    // Reloads the line's state and redraws the owning window.
    virtual void Update() {}

    int32_t Node = 0;
    // The view has something to show for the line, so the window keeps it.
    bool Active = false;

  protected:
    TLineView(const tv::TRect& bounds, int32_t node) : TView(bounds), Node(node) {}

    // An update redraws the whole window, frame included.
    void redrawWindow() {
        if (owner != nullptr)
            owner->drawView();
        else
            drawView();
    }
};

}  // namespace linewatch
