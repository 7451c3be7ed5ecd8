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

// Only the visible letters, digits and signs of text: what a wrapped box line keeps
// of it, whatever blanks and frame characters the wrapping puts between.
inline std::string visibleSigns(std::string_view text) {
    std::string signs;
    for (const char c : text)
        if (c > ' ' && c <= '~') signs += c;
    return signs;
}

// Whether the screen shows text in a box, wherever its lines wrap (a long path does).
inline bool screenShowsWrapped(const std::vector<std::string>& rows, std::string_view text) {
    std::string all;
    for (const std::string& row : rows)
        all += row;
    return visibleSigns(all).find(visibleSigns(text)) != std::string::npos;
}
