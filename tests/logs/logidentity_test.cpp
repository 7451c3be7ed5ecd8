#include "logs/logidentity.h"

#include <gtest/gtest.h>

#include "logs/analysis.h"
#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"

namespace {

// The values entries have always carried: McMail node n is 2n-1, RemoteAccess node n is 2n.
TEST(LogIdentity, McMailAndRemoteAccessKeepTheirFileIndexes) {
    const size_t mcm = logs::formatIndexOf(logs::mcmLogFormat());
    const size_t ra = logs::formatIndexOf(logs::raLogFormat());
    for (int node = 1; node <= logs::kMaxLogNodes; ++node) {
        EXPECT_EQ(logs::fileIndexOf({mcm, node}), 2 * node - 1);
        EXPECT_EQ(logs::fileIndexOf({ra, node}), 2 * node);
    }
}

// A format registered later takes indexes behind all of theirs: no entry's index changes.
TEST(LogIdentity, LaterFormatsFollowThePairedOnes) {
    EXPECT_EQ(logs::fileIndexOf({2, 1}), 2 * logs::kMaxLogNodes + 1);
    EXPECT_EQ(logs::fileIndexOf({2, logs::kMaxLogNodes}), 3 * logs::kMaxLogNodes);
    EXPECT_EQ(logs::fileIndexOf({3, 1}), 3 * logs::kMaxLogNodes + 1);
}

TEST(LogIdentity, EveryLogOfEveryFormatReadsBackAsItself) {
    for (size_t format = 0; format < logs::logFormats().size(); ++format) {
        for (int node = 1; node <= logs::kMaxLogNodes; ++node) {
            const auto log = logs::logIdentityOf(logs::fileIndexOf({format, node}));
            ASSERT_TRUE(log.has_value());
            EXPECT_EQ(log->format, format);
            EXPECT_EQ(log->node, node);
        }
    }
}

TEST(LogIdentity, AnIndexNoLogHasIsNone) {
    const int last = static_cast<int>(logs::logFormats().size()) * logs::kMaxLogNodes;
    for (const int index : {-1, 0, last + 1, 255})
        EXPECT_FALSE(logs::logIdentityOf(index).has_value()) << index;
    EXPECT_TRUE(logs::logIdentityOf(last).has_value());
}

}  // namespace
