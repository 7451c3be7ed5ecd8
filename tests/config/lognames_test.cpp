/*
 * Checks how log name templates expand to one name per node and how a single file index addresses
 * the resulting pairs of logs. Nodes count from 1 but the name arrays from 0, so node n sits in
 * slot n - 1.
 */
#include "config/lognames.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildLogNames, ReplacesEveryNodeMacroInAnyCase) {
    const auto names = config::buildLogNames("/log/Mcm$N/mcm$n.log", "C:\\RA\\LINE$N\\RA.LOG");
    for (int node = 1; node <= config::kNodeCount; ++node) {
        const std::string n = std::to_string(node);
        const auto slot = static_cast<size_t>(node - 1);
        EXPECT_EQ(names.mcMail[slot], "/log/Mcm" + n + "/mcm" + n + ".log");
        EXPECT_EQ(names.ra[slot], "C:\\RA\\LINE" + n + "\\RA.LOG");
    }
}

TEST(BuildLogNames, EmptyTemplateLeavesEveryNodeUnset) {
    const auto names = config::buildLogNames("/log/mcm.log", "");
    // An empty template gives nullopt for a node, not an empty name.
    for (size_t slot = 0; slot < config::kNodeCount; ++slot) {
        EXPECT_EQ(names.mcMail[slot], "/log/mcm.log");  // no macro: the same log for all
        EXPECT_FALSE(names.ra[slot].has_value());
    }
    const auto none = config::buildLogNames("", "");
    for (size_t slot = 0; slot < config::kNodeCount; ++slot)
        EXPECT_FALSE(none.mcMail[slot].has_value());
}

TEST(LogNames, FileIndexNamesMcMailThenRaLogOfEachNode) {
    const auto names = config::buildLogNames("mcm$N", "ra$N");
    struct Case {
        int index;
        std::optional<std::string> name;
    };
    // Index 2n - 1 is the McMail log of node n and 2n its RA log: 3 gives mcm2, 10 gives ra5. With
    // ten nodes the range ends at 20.
    const Case cases[] = {
        {0, std::nullopt}, {1, "mcm1"},  {2, "ra1"},         {3, "mcm2"},        {10, "ra5"},
        {19, "mcm10"},     {20, "ra10"}, {21, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.byFileIndex(c.index), c.name) << c.index;
    // The round trip ties the functions that build an index to those that decode it.
    for (int node = 1; node <= config::kNodeCount; ++node) {
        EXPECT_EQ(config::nodeOfFileIndex(config::mcMailFileIndex(node)), node);
        EXPECT_EQ(config::nodeOfFileIndex(config::raFileIndex(node)), node);
        EXPECT_FALSE(config::isRaFileIndex(config::mcMailFileIndex(node)));
        EXPECT_TRUE(config::isRaFileIndex(config::raFileIndex(node)));
    }
}

}  // namespace
