#pragma once
// Substring search for the analysers' keywords. Every analysed log line is searched for
// about ten keywords. One pass over the line notes which keywords' anchor bytes (a rare
// byte of each keyword: several keywords begin with a blank, which a log line is full of)
// occur at all; only those keywords are then searched, with memchr for the anchor and a
// comparison of the whole keyword where it occurs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace logs {

struct Keyword {
    std::string_view text;
    size_t anchor;  // index in text of the byte to scan for

    constexpr Keyword(std::string_view t, size_t a) : text(t), anchor(a) {}
};

// Index of the first occurrence of kw in s, or npos.
inline size_t findKeyword(std::string_view s, const Keyword& kw) {
    const size_t n = kw.text.size();
    if (s.size() < n) return std::string_view::npos;
    const char* base = s.data();
    const char* p = base + kw.anchor;
    const char* last = base + (s.size() - n) + kw.anchor;  // last place the anchor may be
    const char want = kw.text[kw.anchor];
    while (p <= last) {
        const void* hit = std::memchr(p, want, static_cast<size_t>(last - p) + 1);
        if (hit == nullptr) break;
        const char* at = static_cast<const char*>(hit) - kw.anchor;
        if (std::memcmp(at, kw.text.data(), n) == 0) return static_cast<size_t>(at - base);
        p = static_cast<const char*>(hit) + 1;
    }
    return std::string_view::npos;
}

inline bool hasKeyword(std::string_view s, const Keyword& kw) {
    return findKeyword(s, kw) != std::string_view::npos;
}

// For up to 32 keywords: bit i of scan(s) is set when the anchor byte of keyword i occurs
// in s, so keyword i can only occur in s when bit i is set.
class AnchorSet {
  public:
    constexpr AnchorSet(std::span<const Keyword> keywords) {
        uint32_t bit = 1;
        for (const Keyword& kw : keywords) {
            table_[static_cast<uint8_t>(kw.text[kw.anchor])] |= bit;
            bit <<= 1;
        }
    }
    uint32_t scan(std::string_view s) const {
        // Four independent accumulators, so the loop is not one long chain of ORs.
        uint32_t m0 = 0, m1 = 0, m2 = 0, m3 = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        size_t i = 0;
        for (; i + 4 <= s.size(); i += 4) {
            m0 |= table_[p[i]];
            m1 |= table_[p[i + 1]];
            m2 |= table_[p[i + 2]];
            m3 |= table_[p[i + 3]];
        }
        for (; i < s.size(); ++i)
            m0 |= table_[p[i]];
        return m0 | m1 | m2 | m3;
    }

  private:
    std::array<uint32_t, 256> table_{};
};

// Finds a text in any case, letters compared as the find of the call list compares them
// (code page 437 folded to lower case).
class FoldedFinder {
  public:
    explicit FoldedFinder(std::string_view part);
    // Whether the part occurs in text; an empty part occurs everywhere.
    bool in(std::string_view text) const;
    // The same for a text whose bytes are folded already (fold()).
    bool inFolded(std::string_view folded) const;
    static char fold(char c) { return folds()[static_cast<uint8_t>(c)]; }

  private:
    static const std::array<char, 256>& folds();
    std::string part_;  // folded
};

}  // namespace logs
