/*
 * Expands one log template per program into a name for each node, and passes the binkd patterns
 * through unexpanded.
 */
#include "config/lognames.h"

#include "config/textutil.h"

namespace config {

namespace {

void fill(NodeNames& names, const std::string& pattern) {
    // Leaves every slot without a value, so an unconfigured log differs from an empty name.
    if (pattern.empty()) return;
    for (int node = 1; node <= kNodeCount; ++node)
        names[static_cast<size_t>(node - 1)] =
            replaceIgnoreCase(pattern, "$N", std::to_string(node));
}

}  // namespace

LogNames buildLogNames(const std::string& mcmLogTemplate, const std::string& raLogTemplate,
                       const std::vector<LogPattern>& binkdLogs) {
    LogNames names;
    names.binkd = binkdLogs;
    fill(names.mcMail, mcmLogTemplate);
    fill(names.ra, raLogTemplate);
    return names;
}

}  // namespace config
