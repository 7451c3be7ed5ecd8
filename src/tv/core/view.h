#pragma once
// The base of everything on the screen: a rectangle within its owner that draws
// itself, takes events and maps its colour numbers through its owners' palettes.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tv/core/constants.h"
#include "tv/core/event.h"
#include "tv/core/geometry.h"
#include "tv/text/drawbuffer.h"

namespace tv {

class TGroup;

// A palette maps a view's colour numbers (1-based) to entries of its owner's palette.
using TPalette = std::string;

// One field of a dialog transfer record: a control's text or number.
using TDataItem = std::variant<std::monostate, int32_t, std::string>;
using TDataRecord = std::vector<TDataItem>;

// Attribute shown for a colour number that a palette does not cover.
inline constexpr uint8_t kErrorAttr = 0xCF;

class TView {
  public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Geometry (origin relative to the owner).
    TRect getBounds() const;
    TRect getExtent() const { return TRect(0, 0, size.x, size.y); }
    // The part of the view that its owners leave visible, in its own coordinates.
    TRect getClipRect() const;
    virtual void changeBounds(const TRect& bounds);
    // The bounds after the owner, already resized, changed its size by delta.
    virtual void calcBounds(TRect& bounds, TPoint delta);
    // Takes the bounds calcBounds gives; the owner calls it when its size changed.
    void growWithOwner(TPoint delta);
    // Limits for a size that changes; a view keeps a size it already has.
    virtual void sizeLimits(TPoint& min, TPoint& max);
    void locate(TRect bounds);
    void moveTo(int x, int y);
    void growTo(int x, int y);
    TPoint makeGlobal(TPoint local) const;
    TPoint makeLocal(TPoint global) const;
    bool mouseInView(TPoint global) const;
    bool containsMouse(const TEvent& event) const { return mouseInView(event.mouse.where); }

    // Drawing.
    virtual void draw();
    // Asks for the view to be shown again; the screen is redrawn before the next wait for input.
    void drawView();
    bool exposed() const;
    virtual const TPalette* getPalette() const { return nullptr; }
    uint8_t mapColor(uint8_t color) const;
    // Both bytes of a colour pair mapped (low: normal, high: highlight).
    uint16_t getColor(uint16_t colorPair) const;
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer& buffer);
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
    void writeChar(int x, int y, uint8_t ch, uint8_t color, int count);
    void writeStr(int x, int y, std::string_view text, uint8_t color);

    // State.
    virtual void setState(uint16_t aState, bool enable);
    bool getState(uint16_t aState) const { return (state & aState) == aState; }
    void show();
    void hide();
    void select();
    bool focus();
    void makeFirst();
    void putInFrontOf(TView* target);
    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();
    void normalCursor();
    void blockCursor();
    virtual uint16_t getHelpCtx();
    // Moves (dmDragMove) or resizes (dmDragGrow) the view by mouse or keyboard
    // within limits (owner coordinates), keeping its size within minSize..maxSize.
    void dragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Events.
    virtual void handleEvent(TEvent& event);
    void clearEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(const TEvent& event);
    // Reads events until one of the mask arrives; false once the button is released,
    // or when a key, a command or another press comes first (then left for the next
    // getEvent).
    bool mouseEvent(TEvent& event, uint16_t mask);
    virtual bool valid(uint16_t command);
    // Modal execution: run until endModal; the ending command is returned.
    virtual uint16_t execute();
    virtual void endModal(uint16_t command);

    // Dialog transfer: a control appends its field / takes it at pos.
    virtual void getData(TDataRecord& record) const;
    virtual void setData(const TDataRecord& record, size_t& pos);

    // Asks the top of the view tree to redraw the screen before the next input wait.
    virtual void requestRedraw();
    // Whether a quit request (signal) arrived; asked by modal loops.
    virtual bool quitRequested() const;
    // Whether the program lets the command be chosen (menus grey the others out).
    virtual bool commandEnabled(uint16_t command) const;

    // Drawing support for the renderer: the screen area this view draws into.
    struct RenderTarget {
        TScreenBuffer* screen = nullptr;
        TPoint origin;  // screen position of the view's (0,0)
        TRect clip;     // screen cells the view may write
    };
    void renderInto(TScreenBuffer& screen, TPoint origin, const TRect& clip);
    TView* nextView() const;  // the view behind this one in its owner, or nullptr
    TView* prevView() const;  // the view in front of this one, or nullptr

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = hcNoContext;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

  protected:
    // Valid only while draw() runs from the renderer.
    RenderTarget target_;

  private:
    // The bounds the view was last given other than by its owner's growth, and the
    // owner's size then. Growth is computed from these, not from the last result,
    // so that rounding and size limits never accumulate over many resizes.
    struct Layout {
        TRect bounds;
        TPoint ownerSize;
        TRect placed;  // what growWithOwner gave; other bounds mean the view was moved
    };
    std::optional<Layout> layout_;
};

}  // namespace tv
