/*
 * Checks how a log name template with the $N macro becomes one optional name per node, for two
 * logs at once.
 */
#include "config/lognames.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildLogNames, ReplacesEveryNodeMacroInAnyCase) {
    // The first template holds the macro twice, once in each case, so replacing just one of them
    // would fail.
    const auto names = config::buildLogNames("/log/Mcm$N/mcm$n.log", "C:\\RA\\LINE$N\\RA.LOG");
    for (int node = 1; node <= config::kNodeCount; ++node) {
        const std::string n = std::to_string(node);
        // Slots count from 0 and nodes from 1: node 1 is slot 0.
        const auto slot = static_cast<size_t>(node - 1);
        EXPECT_EQ(names.mcMail[slot], "/log/Mcm" + n + "/mcm" + n + ".log");
        EXPECT_EQ(names.ra[slot], "C:\\RA\\LINE" + n + "\\RA.LOG");
    }
}

TEST(BuildLogNames, EmptyTemplateLeavesEveryNodeUnset) {
    const auto names = config::buildLogNames("/log/mcm.log", "");
    for (size_t slot = 0; slot < config::kNodeCount; ++slot) {
        EXPECT_EQ(names.mcMail[slot], "/log/mcm.log");  // no macro: the same log for all
        EXPECT_FALSE(names.ra[slot].has_value());
    }
    const auto none = config::buildLogNames("", "");
    for (size_t slot = 0; slot < config::kNodeCount; ++slot)
        EXPECT_FALSE(none.mcMail[slot].has_value());
}

}  // namespace
