/*
 * Edits one line of text that may be longer than the view. The text, the cursor, the selection and
 * the scroll offset are positions in the same string, and the methods that change them finish in
 * update(), which forces them into range, places the cursor and redraws. Callers may therefore set
 * rough values first and leave the correction to it. Keys, pasted text and the mouse all arrive in
 * handleEvent(); typed and pasted characters share insertChar() and so obey the same limits.
 */
#include "tv/controls/inputline.h"

#include <algorithm>

#include "tv/core/keys.h"
#include "tv/core/palettes.h"

namespace tv {

// A negative maximum is taken as 0, which later size_t casts depend on.
TInputLine::TInputLine(const TRect& bounds, int aMaxLen)
    : TView(bounds), maxLen(std::max(0, aMaxLen)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    eventMask |= evPaste;
    update();
}

const TPalette* TInputLine::getPalette() const {
    return &cpInputLine;
}

int TInputLine::positionAt(TPoint local) const {
    // Column 0 is the left arrow cell, so text starts at column 1: with firstPos 3, a click at x =
    // 5 means position 7. Points beyond the text give its end.
    return std::clamp(firstPos + local.x - 1, 0, static_cast<int>(data.size()));
}

bool TInputLine::canScroll(int delta) const {
    if (delta < 0) return firstPos > 0;
    return static_cast<int>(data.size()) - firstPos > textWidth();
}

void TInputLine::update() {
    const int len = static_cast<int>(data.size());
    // The cursor is corrected first because the scroll offset below is derived from it; selEnd is
    // bounded by the corrected selStart so that the range never turns round.
    curPos = std::clamp(curPos, 0, len);
    selStart = std::clamp(selStart, 0, len);
    selEnd = std::clamp(selEnd, selStart, len);
    // The cursor stays within the text area (at the end it may sit on the right
    // arrow cell, which is free then); no blank space is left while text lies left.
    firstPos = std::clamp(firstPos, curPos - textWidth(), curPos);
    // With a text width of 10, 25 characters and the cursor at the end, firstPos becomes 15 and
    // the cursor lands in column 11. For text shorter than the area the difference is negative,
    // hence the maximum with 0.
    firstPos = std::max(0, std::min(firstPos, len - textWidth()));
    setCursor(curPos - firstPos + 1, 0);
    drawView();
}

void TInputLine::draw() {
    const bool focused = (state & sfFocused) != 0;
    const uint8_t color = static_cast<uint8_t>(getColor(focused ? 2 : 1));
    TDrawBuffer b(size.x);
    b.moveChar(0, ' ', color, size.x);
    // substr() throws for a start past the end, and there would be nothing to draw.
    if (firstPos < static_cast<int>(data.size()))
        b.moveStr(1, std::string_view(data).substr(firstPos, textWidth()), color);
    if (canScroll(1)) b.moveChar(size.x - 1, kRightArrow, static_cast<uint8_t>(getColor(4)), 1);
    if (canScroll(-1)) b.moveChar(0, kLeftArrow, static_cast<uint8_t>(getColor(4)), 1);
    if (focused && hasSelection()) {
        // Clips the selection to the visible part: 5..20 with firstPos 8 and width 10 gives cells
        // 0..10. A selection scrolled out of view leaves l >= r.
        const int l = std::max(0, selStart - firstPos);
        const int r = std::min(textWidth(), selEnd - firstPos);
        if (l < r) b.moveChar(l + 1, 0, static_cast<uint8_t>(getColor(3)), r - l);
    }
    writeLine(0, 0, size.x, 1, b);
}

void TInputLine::selectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? static_cast<int>(data.size()) : 0;
    // Deselecting leaves the cursor where it is.
    if (enable) curPos = selEnd;
    update();
}

void TInputLine::setText(std::string aText) {
    if (aText.size() > static_cast<size_t>(maxLen)) aText.resize(static_cast<size_t>(maxLen));
    data = std::move(aText);
    curPos = static_cast<int>(data.size());
    selStart = selEnd = 0;
    update();
}

// Accepts everything by default. The character comes by reference, and insertChar() stores it
// after this call, so a replacement made here is what enters the text.
bool TInputLine::acceptChar(uint8_t&) {
    return true;
}

void TInputLine::deleteRange(int from, int to) {
    const int len = static_cast<int>(data.size());
    from = std::clamp(from, 0, len);
    to = std::clamp(to, from, len);
    data.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    curPos = from;
    // The old selection offsets refer to text that has just changed, so they are dropped.
    selStart = selEnd = 0;
    update();
}

bool TInputLine::insertChar(uint8_t ch) {
    // Asked first, so a refused character leaves the selection untouched.
    if (!acceptChar(ch)) return false;
    if (hasSelection()) deleteSelection();
    // Read after the selection is removed, since that can move the cursor.
    const size_t at = static_cast<size_t>(curPos);
    if (overwriteMode() && at < data.size()) {
        data[at] = static_cast<char>(ch);
    } else {
        // Only growth is limited; overwriting still works when the text is full.
        if (data.size() >= static_cast<size_t>(maxLen)) return false;
        data.insert(at, 1, static_cast<char>(ch));
    }
    ++curPos;
    update();
    return true;
}

void TInputLine::moveCursor(int pos) {
    // May be out of range, as when Left at the start passes -1; update() clamps it.
    curPos = pos;
    selStart = selEnd = 0;
    update();
}

void TInputLine::setSelection(int from, int to) {
    // Accepts the ends in either order and does not move the cursor to them.
    selStart = std::min(from, to);
    selEnd = std::max(from, to);
    update();
}

void TInputLine::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // The text is selected in full when the line becomes selected, or when its surroundings become
    // active while it is, and deselected when that ends.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) selectAll(enable);
    if (aState & (sfFocused | sfSelected | sfActive)) drawView();
}

void TInputLine::trackMouse(TEvent& event) {
    if (event.mouse.doubleClick) {
        selectAll(true);
        return;
    }
    // -1 means not set yet; the first pass fixes the anchor where the button went down, and later
    // passes stretch the selection from there.
    int anchor = -1;
    do {
        const TPoint local = makeLocal(event.mouse.where);
        // Holding the mouse on an arrow cell (or beyond) scrolls that way.
        if (local.x <= 0 && canScroll(-1))
            --firstPos;
        else if (local.x >= size.x - 1 && canScroll(1))
            ++firstPos;
        // Computed after scrolling, so the selection grows with the text that comes into view.
        // Auto events keep this going while the mouse is held still.
        const int pos = positionAt(local);
        if (anchor < 0) anchor = pos;
        curPos = pos;
        selStart = std::min(anchor, pos);
        selEnd = std::max(anchor, pos);
        // Keep the scroll just made; update() only pulls the cursor into view.
        update();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        trackMouse(event);
        clearEvent(event);
        return;
    }
    // Each character passes through insertChar(): the first accepted one replaces the selection,
    // and refused ones are skipped without ending the paste.
    if (event.what == evPaste) {
        // Typed in one go: line ends in it were dropped, so it presses no button.
        for (const char c : event.paste.text)
            insertChar(static_cast<uint8_t>(c));
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    const int len = static_cast<int>(data.size());
    switch (event.keyDown.keyCode) {
        case kbLeft:
            moveCursor(curPos - 1);
            break;
        case kbRight:
            moveCursor(curPos + 1);
            break;
        case kbHome:
            moveCursor(0);
            break;
        case kbEnd:
            moveCursor(len);
            break;
        case kbBack:
            // A selection is deleted as a whole before single characters are considered. At the
            // start of the text Backspace does nothing but is still consumed.
            if (hasSelection())
                deleteSelection();
            else if (curPos > 0)
                deleteRange(curPos - 1, curPos);
            break;
        case kbDel:
            if (hasSelection())
                deleteSelection();
            else if (curPos < len)
                deleteRange(curPos, curPos + 1);
            break;
        case kbIns:
            setState(sfCursorIns, !overwriteMode());
            break;
        default: {
            // Control keys are keys; any code page 437 character typed as text goes in.
            const uint8_t ch = typedChar(event.keyDown.keyCode);
            // Returns without clearing the event, so keys that type nothing stay available to
            // other views. A typed character is consumed even if insertChar() refuses it.
            if (ch == 0) return;
            insertChar(ch);
            break;
        }
    }
    clearEvent(event);
}

void TInputLine::getData(TDataRecord& record) const {
    record.emplace_back(data);
}

void TInputLine::setData(const TDataRecord& record, size_t& pos) {
    if (pos >= record.size()) return;
    if (const auto* s = std::get_if<std::string>(&record[pos])) {
        setText(*s);
        // Selecting the new text lets the first typed character replace it.
        selectAll(true);
    }
    // An entry of another type is skipped too, which keeps the following controls aligned with the
    // record.
    ++pos;
}

}  // namespace tv
