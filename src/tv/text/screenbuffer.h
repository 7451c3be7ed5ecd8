#pragma once
// Cells of code page 437 characters with PC attributes, the form every view
// draws in and the terminal backends display.

#include <cstdint>
#include <string>
#include <vector>

#include "tv/core/geometry.h"

namespace tv {

struct TCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    friend bool operator==(const TCell&, const TCell&) = default;
};

class TScreenBuffer {
  public:
    TScreenBuffer() = default;
    TScreenBuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    TRect extent() const { return TRect(0, 0, width_, height_); }

    TCell& at(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
    const TCell& at(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    void fill(TCell cell);
    // The characters of one row, as code page 437 bytes.
    std::string rowText(int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> cells_;
};

}  // namespace tv
