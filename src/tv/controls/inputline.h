#pragma once
// A one-line text editor. The text scrolls sideways when it is wider than the view;
// arrows at the ends show that more lies beyond.
//
// Positions are byte indexes into data: curPos the cursor, firstPos the first
// character shown, selStart..selEnd the selected characters (empty when equal).
// Subclasses add keys on top of the editing operations below and filter typed
// and pasted characters through acceptChar.

#include <string>

#include "tv/core/view.h"

namespace tv {

class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen);

    void draw() override;
    void handleEvent(TEvent& event) override;
    // Gaining the selection (by Tab, say) selects the whole text; typing replaces it.
    void setState(uint16_t aState, bool enable) override;
    const TPalette* getPalette() const override;
    // Transfer: the text as a string.
    void getData(TDataRecord& record) const override;
    void setData(const TDataRecord& record, size_t& pos) override;

    // Selects everything (cursor at the end), or nothing (cursor kept).
    void selectAll(bool enable);
    // Replaces the text (cut to maxLen); cursor at the end, nothing selected.
    void setText(std::string text);
    const std::string& text() const { return data; }

    std::string data;
    int maxLen;

    static constexpr uint8_t kLeftArrow = 0x11;
    static constexpr uint8_t kRightArrow = 0x10;

  protected:
    // A typed character may be refused (false) or changed in place.
    virtual bool acceptChar(uint8_t& ch);
    // Types a character at the cursor: replaces the selection, overwrites in
    // overwrite mode, refuses to grow the text beyond maxLen. True when it went in.
    bool insertChar(uint8_t ch);
    // Removes the characters from .. to-1 and puts the cursor at from.
    void deleteRange(int from, int to);
    bool hasSelection() const { return selStart < selEnd; }
    void deleteSelection() { deleteRange(selStart, selEnd); }
    // Moves the cursor and drops the selection.
    void moveCursor(int pos);
    void setSelection(int from, int to);
    // Overwrite mode (Ins) shows a block cursor.
    bool overwriteMode() const { return (state & sfCursorIns) != 0; }
    // Cells for text between the two arrow cells.
    int textWidth() const { return std::max(0, size.x - 2); }
    // Whether the text reaches beyond the left (delta < 0) or right edge.
    bool canScroll(int delta) const;
    // Text position under a point in the view's own coordinates.
    int positionAt(TPoint local) const;
    // Scrolls the cursor into view, places the screen cursor and redraws.
    void update();

    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;

  private:
    void trackMouse(TEvent& event);
};

}  // namespace tv
