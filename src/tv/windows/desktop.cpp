#include "tv/windows/desktop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tv/core/palettes.h"
#include "tv/windows/window.h"

namespace tv {

TBackground::TBackground(const TRect& bounds, uint8_t aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

const TPalette* TBackground::getPalette() const {
    return &cpBackground;
}

void TBackground::draw() {
    TDrawBuffer b(size.x);
    b.moveChar(0, pattern, getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = insert(std::make_unique<TBackground>(getExtent(), kDefaultPattern));
}

namespace {
bool isTileable(const TView* v) {
    return (v->options & ofTileable) && (v->state & sfVisible);
}

// Position i of n equal parts of the range [lo, hi).
int divide(int lo, int hi, int i, int n) {
    return lo + (hi - lo) * i / n;
}
}  // namespace

void TDeskTop::tile(const TRect& r) {
    std::vector<TView*> windows;
    forEach([&](TView* v) {
        if (isTileable(v)) windows.push_back(v);
    });
    const int n = static_cast<int>(windows.size());
    if (n == 0) return;
    // Columns as equal as the count allows; the right-most columns take one more row.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int baseRows = n / cols;
    const int tallColumns = n % cols;
    int k = 0;
    for (int c = 0; c < cols && k < n; ++c) {
        const int rows = baseRows + (c >= cols - tallColumns ? 1 : 0);
        for (int row = 0; row < rows && k < n; ++row, ++k) {
            TRect cell(divide(r.a.x, r.b.x, c, cols), divide(r.a.y, r.b.y, row, rows),
                       divide(r.a.x, r.b.x, c + 1, cols), divide(r.a.y, r.b.y, row + 1, rows));
            // The whole cell, also one below the size a drag allows: windows kept at
            // that size would cover each other's title bars on a small screen.
            if (windows[k]->getBounds() != cell) windows[k]->changeBounds(cell);
        }
    }
    drawView();
}

void TDeskTop::cascade(const TRect& r) {
    std::vector<TView*> windows;
    forEach([&](TView* v) {
        if (isTileable(v)) windows.push_back(v);
    });
    const int n = static_cast<int>(windows.size());
    // The front window has the largest offset; all keep the lower-right corner.
    for (int i = 0; i < n; ++i) {
        const int offset = std::max(0, std::min(n - 1 - i, std::min(r.width(), r.height()) - 1));
        windows[i]->locate(TRect(r.a.x + offset, r.a.y + offset, r.b.x, r.b.y));
    }
}

void TDeskTop::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what != evCommand) return;
    auto isWindow = [&](TView* v) {
        return v != background && (v->options & ofSelectable) && (v->state & sfVisible);
    };
    switch (event.message.command) {
        case cmNext:
            if (current && current != background && valid(cmReleasedFocus)) {
                // The front window goes to the back; the one behind it comes forward.
                current->putInFrontOf(background);
            }
            clearEvent(event);
            break;
        case cmPrev:
            if (valid(cmReleasedFocus)) {
                TView* backMost = nullptr;
                forEach([&](TView* v) {
                    if (isWindow(v)) backMost = v;
                });
                if (backMost) backMost->select();
            }
            clearEvent(event);
            break;
        default:
            break;
    }
}

}  // namespace tv
