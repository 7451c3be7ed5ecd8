#pragma once
// TStringCollection: sorted, unique strings compared byte by byte (code page 437 bytes above
// 0x7F sort after ASCII; no case folding).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tv/text/sortedcollection.h"

namespace tv {

class TStringCollection : public TSortedCollection<std::string, std::string_view> {
  public:
    TStringCollection() : TSortedCollection(false) {}

    int Compare(const std::string_view& a, const std::string_view& b) const override {
        // char_traits<char> compares as unsigned char.
        int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    std::string_view KeyOf(const std::string& item) const override { return item; }

    using TSortedCollection::Insert;
    std::optional<size_t> Insert(std::string text) {
        return Insert(std::make_unique<std::string>(std::move(text)));
    }
};

}  // namespace tv
