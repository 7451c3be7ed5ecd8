#pragma once
// The demo site's compiled nodelist (a dozen nodes of zone 2, among them those of
// the demo logs, and a few of zone 1) and its cost table.

#include <string>

namespace demosite {

// The readable nodelist the compiled one is built from.
std::string textNodelist();
// Writes dir + "NODELIST.NDX" and dir + "NODELIST.DAT".
bool writeNodelist(const std::string& dir);
// COSTTABLE.TXT: phone prefixes, then tariffs with a time map of 48 half hours.
std::string costTable();

}  // namespace demosite
