// Lookups from the user interface: a nodelist that cannot answer is reported in one
// error box, and the lookup goes on as for a node not listed.

#include "nodelist/nodelookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist_fixture.h"
#include "support/recording_program.h"
#include "support/screen.h"
#include "support/temp_dir.h"
#include "tv/core/keys.h"
#include "v7writer.h"

namespace nodelist {
namespace {

using namespace tv;

struct LookupRun {
    TMemoryBackend backend{TPoint{80, 25}};
    RecordingProgram program{backend};
    TNodeInfoRec info;
    V7FindResult result;

    LookupRun(const TempDir& dir, const std::string& address) {
        backend.pushIdle(1);
        backend.pushKey(kbEnter);  // closes a box, when there is one
        info.phone = "untouched";
        result = lookUpNode(*program.deskTop(), NodelistDefs({"DummyNet NODELIST 2"}), dir.path(),
                            address, info);
    }
};

TEST(NodeLookup, ANodelistThatCannotAnswerIsShownInOneErrorBox) {
    TempDir dir;
    auto list = v7writer::buildNodelist(
        {nodelist_test::node(2, 240, 1), nodelist_test::node(2, 240, 5)}, {2, 8});
    ASSERT_TRUE(v7writer::writeNodelist(dir / "NODELIST", list));
    dir.write("NODELIST.NDX", list.index.substr(0, 700));

    LookupRun run(dir, "2:240/5.0");
    EXPECT_FALSE(run.result.found);
    EXPECT_EQ(run.info.phone, "untouched");
    ASSERT_EQ(run.program.shots.size(), 1u);
    const ModalShot& box = run.program.shots[0];
    EXPECT_EQ(box.title, "Error");
    // The text wraps in the box: its words, row by row.
    EXPECT_TRUE(screenHas(box.rows, "NODELIST.NDX: block 1 is cut short"));
    EXPECT_TRUE(screenHas(box.rows, "by the end of the file"));
    EXPECT_TRUE(screenHas(box.rows, "OK"));
    EXPECT_EQ(run.program.modalViews(), 0);  // closed with OK, nothing left open
    EXPECT_FALSE(run.program.quitRequested());
}

TEST(NodeLookup, AMissingFileIsShownWithItsReason) {
    TempDir dir;
    LookupRun run(dir, "2:240/5.0");
    EXPECT_FALSE(run.result.found);
    ASSERT_EQ(run.program.shots.size(), 1u);
    EXPECT_EQ(run.program.shots[0].title, "Error");
    EXPECT_TRUE(screenHas(run.program.shots[0].rows, "NODELIST.DAT: No such file or"));
}

TEST(NodeLookup, AListedOrUnlistedNodeShowsNoBox) {
    TempDir dir;
    ASSERT_TRUE(v7writer::writeNodelist(dir / "NODELIST",
                                        v7writer::buildNodelist({nodelist_test::node(2, 240, 5)})));
    struct Case {
        const char* address;
        bool found;
        const char* phone;
    };
    const Case cases[] = {
        {"2:240/5.0", true, "2:240/5.0"},
        {"2:240/6.0", false, "untouched"},
        {"3:240/5.0", false, "untouched"},  // no nodelist for the zone
    };
    for (const Case& c : cases) {
        LookupRun run(dir, c.address);
        EXPECT_EQ(run.result.found, c.found) << c.address;
        EXPECT_EQ(run.result.problem, "") << c.address;
        EXPECT_EQ(run.info.phone, c.phone) << c.address;
        EXPECT_TRUE(run.program.shots.empty()) << c.address;
    }
}

}  // namespace
}  // namespace nodelist
