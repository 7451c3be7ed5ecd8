#pragma once
// The key tables in the manual page: each window's keys stand in the KEYS section
// between the lines
//   .\" keys: <the page's title>
//   .\" end of keys
// as manualKeys renders them; spliceManualKeys writes them there (tools/manualkeys), and
// a test checks that the manual holds what the tables say.

#include <string>
#include <vector>

#include "uisupport/keytable.h"

namespace uisupport {

// The page's keys as the manual writes them: ".TP", the keys in bold, the description one
// sentence a line.
std::string manualKeys(const HelpPage& page);

// The manual with every marked block rendered anew from the page of its title. A marker
// without a page, a page without a marker or a block without its end gives an empty text
// and says why in error.
std::string spliceManualKeys(const std::string& manual, const std::vector<HelpPage>& pages,
                             std::string& error);

}  // namespace uisupport
