#pragma once
// The status line: key items chosen by the focused view's help context, with a
// hint text for that context at the right.

#include <string>
#include <vector>

#include "tv/core/view.h"

namespace tv {

// Without a command an item only names a key that a view takes itself ("~^S~ Scan"),
// or several keys (keyCode 0).
struct TStatusItem {
    std::string text;  // "~F3~ Log"; empty: a key binding without a visible item
    uint16_t keyCode = 0;
    uint16_t command = 0;
    // Kept when the line is too narrow: the other items give way from the end.
    bool keep = false;
};

struct TStatusDef {
    uint16_t min = 0;  // help-context range this definition serves
    uint16_t max = 0xFFFF;
    std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);
    // The visible items side by side from column 0, each as " ~F3~ Log ", as many as
    // fit (the kept ones first in the count, the others dropped from the end); then, after one more
    // blank, the hint for the help context, cut. Both stop where a view in front of the line (a
    // gadget) covers it.
    void draw() override;
    // Keys bound by the current definition become commands in place; a click on an
    // item highlights it while held and puts its command, or the key it names, when
    // released on it.
    void handleEvent(TEvent& event) override;
    const TPalette* getPalette() const override;
    // The hint shown for a help context; none by default.
    virtual std::string hint(uint16_t helpCtx);
    // Follows the focused view's help context (called from idle processing).
    void update();
    // The definition that serves a help context, or nullptr.
    const TStatusDef* findDef(uint16_t helpCtx) const;
    uint16_t currentHelpCtx() const { return helpCtx_; }

  private:
    struct Placed {
        int index;  // into items()
        int x;
        int width;
    };
    // The items drawn, from the left, in the width no view in front covers.
    std::vector<Placed> layout() const;
    // The index (into items()) of the visible item at a column, or -1.
    int itemAt(int x) const;
    // The columns from the left that no view in front of the line covers.
    int uncoveredWidth() const;
    const std::vector<TStatusItem>* items() const;

    std::vector<TStatusDef> defs_;
    uint16_t helpCtx_ = 0xFFFF;
    int selected_ = -1;  // item under the held mouse button
    bool tracking_ = false;
};

}  // namespace tv
