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
};

// Every "$N" (any case) becomes the node number in decimal; the rest keeps the
// user's case.
LogNames buildLogNames(const std::string& mcmLogTemplate, const std::string& raLogTemplate);

}  // namespace config
