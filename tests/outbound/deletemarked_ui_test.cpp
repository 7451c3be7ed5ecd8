// Deleting marked entries after the question, run headless.

#include "outbound/deletemarked.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/faultinjection.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"
#include "tv/keys.h"
#include "tv/memorybackend.h"

namespace outbound {
namespace {

using namespace tv;
namespace fs = std::filesystem;

class DeleteMarkedTest : public ::testing::Test {
  protected:
    DeleteMarkedTest() : program(backend) {
        for (const char* name : {"00010001.CUT", "00010002.FLO", "00010003.REQ"})
            tmp.write(std::string("OUT/") + name, "x");
        list = TOutboundDir::Open(tmp / "OUT", 2, {});
    }
    // The texts of the boxes shown, one per box.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ModalShot& shot : program.shots) {
            std::string all;
            for (const std::string& row : shot.rows)
                all += row;
            texts.push_back(all);
        }
        return texts;
    }
    bool present(const char* name) const { return fs::exists(tmp / (std::string("OUT/") + name)); }

    TempDir tmp;
    TMemoryBackend backend;
    RecordingProgram program;
    std::unique_ptr<TOutboundDir> list;
};

TEST_F(DeleteMarkedTest, NothingMarkedIsSaidOnlyWhenAsked) {
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    DeleteMarked(program, *list, true);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("No file marked !"), std::string::npos);
    DeleteMarked(program, *list, false);
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(list->count(), 4u);
}

TEST_F(DeleteMarkedTest, CancelKeepsEverythingAndOkDeletesTheMarkedOnes) {
    list->at(1).toggleMark();
    list->at(3).toggleMark();
    backend.pushIdle(1);
    backend.pushKey(kbEsc);
    DeleteMarked(program, *list, true);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("Delete all marked files ?"), std::string::npos);
    EXPECT_EQ(list->count(), 4u);
    EXPECT_TRUE(present("00010001.CUT") && present("00010003.REQ"));

    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    DeleteMarked(program, *list, false);
    EXPECT_EQ(boxTexts().size(), 2u);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(list->at(1).Name, "00010002.FLO");
    EXPECT_FALSE(present("00010001.CUT"));
    EXPECT_FALSE(present("00010003.REQ"));
    EXPECT_TRUE(present("00010002.FLO"));
}

TEST_F(DeleteMarkedTest, AFileThatCannotBeDeletedLeavesTheListAllTheSame) {
    for (TOutboundEntry& e : *list) {
        if (!e.isNavigation()) e.toggleMark();
    }
    platform::ScopedFault fault(
        platform::FileOp::removeFile,
        [](std::string_view path) { return path.ends_with("00010002.FLO"); }, EACCES);
    backend.pushKey(kbEnter);
    DeleteMarked(program, *list, true);
    EXPECT_EQ(fault.hits(), 1);
    ASSERT_EQ(list->count(), 1u);
    EXPECT_TRUE(list->at(0).isNavigation());
    EXPECT_TRUE(present("00010002.FLO"));
    EXPECT_FALSE(present("00010001.CUT"));
    EXPECT_FALSE(present("00010003.REQ"));
}

}  // namespace
}  // namespace outbound
