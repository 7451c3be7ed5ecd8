/*
 * Expands one name pattern per kind of log into per-node names and finds them again by file index.
 */
#include "config/lognames.h"

#include "config/textutil.h"

namespace config {

namespace {

// "RA$N.LOG" gives RA1.LOG to RA10.LOG; an empty pattern leaves the slots without a name.
void fill(std::array<std::optional<std::string>, kNodeCount>& names, const std::string& pattern) {
    if (pattern.empty()) return;
    for (int node = 1; node <= kNodeCount; ++node)
        names[static_cast<size_t>(node - 1)] =
            replaceIgnoreCase(pattern, "$N", std::to_string(node));
}

}  // namespace

std::optional<std::string> LogNames::byFileIndex(int index) const {
    // One index range covers both kinds of log, so with ten nodes it ends at 20.
    if (index < 1 || index > 2 * kNodeCount) return std::nullopt;
    const auto slot = static_cast<size_t>(nodeOfFileIndex(index) - 1);
    return isRaFileIndex(index) ? ra[slot] : mcMail[slot];
}

LogNames buildLogNames(const std::string& mcmLogTemplate, const std::string& raLogTemplate) {
    LogNames names;
    fill(names.mcMail, mcmLogTemplate);
    fill(names.ra, raLogTemplate);
    return names;
}

}  // namespace config
