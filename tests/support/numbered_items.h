#pragma once
// Items for lists in tests: "item 0", "item 1", ...

#include <string>
#include <vector>

inline std::vector<std::string> numberedItems(int n) {
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i)
        items.push_back("item " + std::to_string(i));
    return items;
}
