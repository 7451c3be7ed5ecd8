#pragma once
// Small text helpers of the controls: parameter substitution for message texts
// and the hotkey letter of a "~X~" title.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tv {

using TFormatParam = std::variant<int32_t, std::string>;

// Replaces %s and %d by the parameters in order; %% is a literal percent sign.
// A width may follow the percent sign: %3d and %-10s pad to the right and to the
// left, %03d pads with zeros. A missing parameter gives nothing; a directive of any
// other letter is copied as it stands.
std::string formatStr(std::string_view format, const std::vector<TFormatParam>& params);

// The upper-case character after the first "~" of a title, 0 when there is none.
char hotKey(std::string_view title);

}  // namespace tv
