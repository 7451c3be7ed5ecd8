/*
 * Searches text for a part regardless of case. The part is folded once at construction and both
 * searches compare against that copy, so only the searched text may still need folding.
 */
#include "logs/textsearch.h"

#include <algorithm>

#include "tv/text/cp437.h"

namespace logs {

const std::array<char, 256>& FoldedFinder::folds() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (size_t c = 0; c < t.size(); ++c)
            t[c] = tv::cp437::foldCase(static_cast<char>(c));
        return t;
    }();
    return table;
}

FoldedFinder::FoldedFinder(std::string_view part) : part_(part) {
    for (char& c : part_)
        c = fold(c);
}

bool FoldedFinder::inFolded(std::string_view folded) const {
    return folded.find(part_) != std::string_view::npos;
}

bool FoldedFinder::in(std::string_view text) const {
    // Folds a alone: b comes from part_, which is already folded.
    const auto same = [](char a, char b) { return fold(a) == b; };
    return std::search(text.begin(), text.end(), part_.begin(), part_.end(), same) != text.end();
}

}  // namespace logs
