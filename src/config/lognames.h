#pragma once
// The McMail and RA log file of each node, from the templates of LOGLENS.CFG.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"

namespace config {

// Index 0 is node 1; none when the template is empty.
using NodeNames = std::array<std::optional<std::string>, kNodeCount>;

struct LogNames {
    NodeNames mcMail;
    NodeNames ra;
    std::vector<LogPattern> binkd;  // shell patterns, matched anew at every analysis
};

// Every "$N" (any case) becomes the node number in decimal; the rest keeps the
// user's case.
LogNames buildLogNames(const std::string& mcmLogTemplate, const std::string& raLogTemplate,
                       const std::vector<LogPattern>& binkdLogs = {});

}  // namespace config
