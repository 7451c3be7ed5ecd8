#pragma once
// Fixed text in a dialog, wrapped at word boundaries to the view's width.
// Character 3 at the start of a line centres it (and its wrapped continuation);
// CR, LF or CR LF end a line.

#include <string>
#include <string_view>
#include <vector>

#include "tv/core/view.h"

namespace tv {

// The lines the text takes at this width, centred ones already indented with blanks.
std::vector<std::string> wrapStaticText(std::string_view text, int width);

class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string text);
    void draw() override;
    const TPalette* getPalette() const override;
    // The text shown; a subclass may build it from its own data.
    virtual std::string getText() const { return text; }
    // The rows drawn: the wrapped lines, or the literal text on the first row.
    std::vector<std::string> shownLines() const;

    std::string text;
    // A text from outside (a file's name field) is drawn as it stands, cut at the
    // width: its bytes 3, CR and LF show as their glyphs and format nothing.
    bool literal = false;
};

}  // namespace tv
