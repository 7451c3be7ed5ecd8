#pragma once
// One row of cells that a view fills before writing it to the screen.

#include <cstdint>
#include <string_view>
#include <vector>

#include "tv/text/screenbuffer.h"

namespace tv {

class TDrawBuffer {
  public:
    explicit TDrawBuffer(int width = 256) : cells_(std::max(width, 0)) {}

    int size() const { return static_cast<int>(cells_.size()); }
    const TCell* data() const { return cells_.data(); }
    const TCell& operator[](int i) const { return cells_[i]; }

    // count cells of ch (0 keeps the character) in attr (0 keeps the attribute).
    void moveChar(int indent, uint8_t ch, uint8_t attr, int count);
    // The text; attr 0 keeps the attributes. Returns the cells written.
    int moveStr(int indent, std::string_view text, uint8_t attr);
    // The text with "~" toggling between the two attributes (low byte normal,
    // high byte highlighted). Returns the cells written.
    int moveCStr(int indent, std::string_view text, uint16_t attrs);
    void moveBuf(int indent, const TCell* source, int count);
    void putAttribute(int indent, uint8_t attr);
    void putChar(int indent, uint8_t ch);

  private:
    std::vector<TCell> cells_;
};

// Length of a text without its "~" markers.
int cstrLen(std::string_view text);

}  // namespace tv
