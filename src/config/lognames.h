#pragma once
// The McMail and RA log file of each node, from the templates of LOGLENS.CFG.

#include <array>
#include <optional>
#include <string>

#include "config/settings.h"

namespace config {

struct LogNames {
    // Index 0 is node 1; none when the template is empty.
    std::array<std::optional<std::string>, kNodeCount> mcMail;
    std::array<std::optional<std::string>, kNodeCount> ra;

    // By file index: 2n-1 is the McMail log of node n, 2n its RA log.
    // None outside 1..2*kNodeCount.
    std::optional<std::string> byFileIndex(int index) const;
};

// Every "$N" (any case) becomes the node number in decimal; the rest keeps the
// user's case.
LogNames buildLogNames(const std::string& mcmLogTemplate, const std::string& raLogTemplate);

inline int mcMailFileIndex(int node) {
    return 2 * node - 1;
}
inline int raFileIndex(int node) {
    return 2 * node;
}
inline int nodeOfFileIndex(int index) {
    return (index + 1) / 2;
}
inline bool isRaFileIndex(int index) {
    return index % 2 == 0;
}

}  // namespace config
