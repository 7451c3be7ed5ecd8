#pragma once
// Names from the nodelist come in capitals; they are shown in name case.

#include <string>
#include <string_view>

namespace nodelist {

// Lower case (A-Z and the code page 437 umlauts), then the first character and
// every one after a blank in upper case where it is a letter a-z. Hyphens and
// apostrophes start no word: JOHN O'NEIL becomes John O'neil.
std::string nameCase(std::string_view name);

}  // namespace nodelist
