#pragma once
// Static text in a fixed colour attribute (with the colour palette; otherwise the
// normal static-text colour).

#include "tv/controls/statictext.h"

namespace uisupport {

class TColorText : public tv::TStaticText {
  public:
    TColorText(const tv::TRect& bounds, std::string text, uint8_t attribute);
    void draw() override;

    uint8_t attribute;
};

}  // namespace uisupport
