#pragma once
// Radio buttons whose arrow keys leave the cluster at its first and last enabled item.

#include "tv/controls/cluster.h"

namespace uisupport {

class TExtRadioButtons : public tv::TRadioButtons {
  public:
    using tv::TRadioButtons::TRadioButtons;

  protected:
    void moveSelection(int step) override;
};

}  // namespace uisupport
