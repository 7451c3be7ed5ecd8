#pragma once
// A framed, movable group: title, number, zoom, close, standard scroll bars.

#include <string>
#include <vector>

#include "tv/core/group.h"

namespace tv {

class TFrame;
class TScrollBar;

enum : uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };
enum : int { wnNoNumber = 0 };
enum class TWindowPalette { blue, cyan, gray };

// Options for standardScrollBar.
enum : uint16_t { sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002 };

class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, std::string title, int number);

    void close();
    void zoom();
    // The title when it fits maxSize or there are no shortTitles (the frame cuts it),
    // else the longest of shortTitles that fits, else none.
    virtual const std::string& getTitle(int maxSize) const;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void sizeLimits(TPoint& min, TPoint& max) override;
    // Keeps the window reachable when its owner shrinks: as much of it as fits, the
    // title bar and close icon first.
    void calcBounds(TRect& bounds, TPoint delta) override;
    const TPalette* getPalette() const override;
    TScrollBar* standardScrollBar(uint16_t options);

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    int number = wnNoNumber;
    TWindowPalette palette = TWindowPalette::blue;
    std::string title;
    // Shorter forms of the title, longest first, for a frame too narrow for it; each
    // keeps what tells this window from the others ("Node 10" of a line's window).
    std::vector<std::string> shortTitles;
    TFrame* frame = nullptr;

    static constexpr TPoint kMinWinSize{16, 6};
};

}  // namespace tv
