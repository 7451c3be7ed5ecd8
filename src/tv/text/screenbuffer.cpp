/*
 * Sizes and fills a grid of cells kept row after row in one vector, and reads a row back as text.
 */
#include "tv/text/screenbuffer.h"

#include <algorithm>

namespace tv {

void TScreenBuffer::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Every cell becomes a blank with attribute 0x07, so a resize loses the old picture.
    cells_.assign(static_cast<size_t>(width_) * height_, TCell{});
}

void TScreenBuffer::fill(TCell cell) {
    std::fill(cells_.begin(), cells_.end(), cell);
}

std::string TScreenBuffer::rowText(int y) const {
    std::string text;
    if (y < 0 || y >= height_) return text;
    text.reserve(width_);
    for (int x = 0; x < width_; ++x)
        text.push_back(static_cast<char>(at(x, y).ch));
    return text;
}

}  // namespace tv
