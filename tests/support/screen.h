#pragma once
// Finding text on a screen given as rows of code page 437 text.

#include <string>
#include <string_view>
#include <vector>

struct ScreenPos {
    int x = -1;  // -1 when not found
    int y = -1;
    bool found() const { return x >= 0; }
};

// Where text first occurs, scanning the rows from the top.
inline ScreenPos findOnScreen(const std::vector<std::string>& rows, std::string_view text) {
    for (size_t y = 0; y < rows.size(); ++y) {
        const size_t x = rows[y].find(text);
        if (x != std::string::npos) return {static_cast<int>(x), static_cast<int>(y)};
    }
    return {};
}

inline bool screenHas(const std::vector<std::string>& rows, std::string_view text) {
    return findOnScreen(rows, text).found();
}
