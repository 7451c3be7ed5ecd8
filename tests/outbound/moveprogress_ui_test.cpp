// A flavour change of a packet that takes longer than a second shows how far it has
// come, and Esc in its window cancels it, leaving the outbound as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "outbound/actions.h"
#include "outbound/mergecontent.h"
#include "outbound/nodesources.h"
#include "outbound/outboundentry.h"
#include "platform/faultinjection.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"
#include "tv/core/keys.h"

namespace outbound {
namespace {

namespace fs = std::filesystem;
using namespace tv;

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MoveProgress, ALongMoveShowsItsWindowAndEscCancelsIt) {
    const std::string packet = std::string(kPacketHeaderSize, 'h') +
                               std::string(2 * 1024 * 1024, 'm') + std::string(2, '\0');
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "cancelled" : "done");
        TempDir dir;
        dir.write("OUT/00010002.CUT", packet);
        TMemoryBackend backend{TPoint{80, 25}};
        RecordingProgram program{backend};
        auto e = TOutboundEntry::make({2, 1, 2, 0}, dir / "OUT/", "00010002.CUT");
        backend.pushKey('h');
        backend.pushKey(kbEnter);  // the Poll Node dialog: Hold
        if (escape) backend.pushKey(kbEsc);
        // Every block written takes a tenth of a second.
        platform::ScopedFault slow(
            platform::FileOp::writeFile,
            [&](std::string_view) {
                backend.timeMs += 100;
                return false;
            },
            0);
        const bool gone = ChangeFlavour(program, {dir / "OUT", 2}, NodeSources{}, *e);
        EXPECT_FALSE(gone);
        EXPECT_TRUE(backend.contains("Moving 00010002.CUT"));  // the last screen shown
        program.flushScreen();
        EXPECT_FALSE(backend.contains("Moving"));  // gone with the move
        if (escape) {
            EXPECT_EQ(filesIn(dir / "OUT"), std::vector<std::string>{"00010002.CUT"});
            EXPECT_EQ(TempDir::read(dir / "OUT/00010002.CUT"), packet);
        } else {
            EXPECT_EQ(filesIn(dir / "OUT"), std::vector<std::string>{"00010002.HUT"});
            EXPECT_EQ(e->Name, "00010002.HUT");
        }
    }
}

}  // namespace
}  // namespace outbound
