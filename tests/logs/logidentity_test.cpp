#include "logs/logidentity.h"

#include <gtest/gtest.h>

#include "logs/analysis.h"
#include "logs/mcmanalyzer.h"
#include "logs/raanalyzer.h"

namespace {

constexpr size_t kPaired = 2 * logs::kMaxLogNodes;

// The values entries have always carried: McMail node n is 2n-1, RemoteAccess node n is 2n.
TEST(LogIdentity, McMailAndRemoteAccessKeepTheirFileIndexes) {
    const size_t mcm = logs::formatIndexOf(logs::mcmLogFormat());
    const size_t ra = logs::formatIndexOf(logs::raLogFormat());
    for (int node = 1; node <= logs::kMaxLogNodes; ++node) {
        const auto place = static_cast<size_t>(node - 1);
        EXPECT_EQ(logs::fileIndexOf({mcm, place}), 2 * node - 1);
        EXPECT_EQ(logs::fileIndexOf({ra, place}), 2 * node);
    }
}

// A format registered later takes indexes behind all of theirs: no entry's index changes.
TEST(LogIdentity, LaterFormatsFollowThePairedOnes) {
    EXPECT_EQ(logs::fileIndexOf({2, 0}), kPaired + 1);
    EXPECT_EQ(logs::fileIndexOf({2, logs::kMaxPatternLogs - 1}), kPaired + logs::kMaxPatternLogs);
    EXPECT_EQ(logs::fileIndexOf({3, 0}), kPaired + logs::kMaxPatternLogs + 1);
}

// Each format's logs in the places it can have.
size_t placesOf(size_t format) {
    return format < 2 ? static_cast<size_t>(logs::kMaxLogNodes) : logs::kMaxPatternLogs;
}

TEST(LogIdentity, EveryLogOfEveryFormatReadsBackAsItself) {
    for (size_t format = 0; format < logs::logFormats().size(); ++format) {
        for (size_t place = 0; place < placesOf(format); ++place) {
            const auto log = logs::logIdentityOf(logs::fileIndexOf({format, place}));
            ASSERT_TRUE(log.has_value());
            EXPECT_EQ(log->format, format);
            EXPECT_EQ(log->place, place);
        }
    }
}

TEST(LogIdentity, AnIndexNoLogHasIsNone) {
    const size_t formats = logs::logFormats().size();
    const auto last = static_cast<int>(kPaired + (formats - 2) * logs::kMaxPatternLogs);
    for (const int index : {-1, 0, last + 1, 255})
        EXPECT_FALSE(logs::logIdentityOf(index).has_value()) << index;
    EXPECT_TRUE(logs::logIdentityOf(last).has_value());
}

}  // namespace
