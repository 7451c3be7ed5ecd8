// Deleting marked entries after the question, run headless.

#include "outbound/deletemarked.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/faultinjection.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"
#include "tv/core/keys.h"

namespace outbound {
namespace {

using namespace tv;
namespace fs = std::filesystem;

// Runs DeleteMarked on real files in a temporary directory and checks the boxes it showed, the
// entries left in the list and the files left on disk. Keys and idle passes are queued in the
// backend before the call, which then runs through its boxes without a user. The list holds a
// navigation entry at index 0 and the three files at 1 to 3, so a full list counts 4. After every
// Open, showAll must run before files change, because deletion compares a file with what was noted
// when its row was drawn.
class DeleteMarkedTest : public ::testing::Test {
  protected:
    DeleteMarkedTest() : program(backend) {
        for (const char* name : {"00010001.CUT", "00010002.FLO", "00010003.REQ"})
            tmp.write(std::string("OUT/") + name, "x");
        list = TOutboundDir::Open({tmp / "OUT", 2}, tmp / "OUT", {});
        showAll();
    }
    // The list draws every row: each entry notes the file it stands for.
    void showAll() {
        for (TOutboundEntry& e : *list)
            entrySize(e, list->driveMap());
    }
    // Covers the whole test unless shots is cleared, so the count grows over several calls.
    std::vector<std::string> boxTexts() const { return program.shotTexts(); }
    // Deletes what is marked, closing each of the boxes with Enter after its first
    // idle pass; the texts of the boxes.
    std::vector<std::string> deleteMarked(int boxes) {
        // Box 0 is then the question of this call and box 1 its report.
        program.shots.clear();
        for (int i = 0; i < boxes; ++i) {
            backend.pushIdle(1);
            backend.pushKey(kbEnter);
        }
        DeleteMarked(program, *list, true);
        return boxTexts();
    }
    bool present(const char* name) const { return fs::exists(tmp / (std::string("OUT/") + name)); }

    // The order matters: program is constructed from backend, so backend has to be declared before
    // it.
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
    // No key is queued for this call; with false it returns without a box and the count stays 1.
    DeleteMarked(program, *list, false);
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(list->count(), 4u);
}

TEST_F(DeleteMarkedTest, CancelKeepsEverythingAndOkDeletesTheMarkedOnes) {
    // Indexes 1 and 3 are 00010001.CUT and 00010003.REQ.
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
    // Nothing is marked again: the marks outlived the cancelled question, and this call deletes
    // the same two files.
    DeleteMarked(program, *list, false);
    // One box from each call; a deletion that succeeds in full adds no report.
    EXPECT_EQ(boxTexts().size(), 2u);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(list->at(1).Name, "00010002.FLO");
    EXPECT_FALSE(present("00010001.CUT"));
    EXPECT_FALSE(present("00010003.REQ"));
    EXPECT_TRUE(present("00010002.FLO"));
}

TEST_F(DeleteMarkedTest, AFileThatCannotBeDeletedStaysListedAndMarked) {
    for (TOutboundEntry& e : *list) {
        if (!e.isNavigation()) e.toggleMark();
    }
    // Only the flow file's removal fails; the other two are really deleted.
    platform::ScopedFault fault(
        platform::FileOp::removeFile,
        [](std::string_view path) { return path.ends_with("00010002.FLO"); }, EACCES);
    // The question is answered before an idle pass, and so leaves no shot. The only text recorded
    // is that of the report, which gets its idle pass.
    backend.pushKey(kbEnter);
    backend.pushIdle(1);
    backend.pushKey(kbEnter);
    DeleteMarked(program, *list, true);
    EXPECT_EQ(fault.hits(), 1);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(list->at(1).Name, "00010002.FLO");
    EXPECT_TRUE(list->at(1).Marked);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("One marked file was left"), std::string::npos);
    EXPECT_TRUE(present("00010002.FLO"));
    EXPECT_FALSE(present("00010001.CUT"));
    EXPECT_FALSE(present("00010003.REQ"));
}

TEST_F(DeleteMarkedTest, OnlyTheFilesAsListedAreDeleted) {
    // What the mailer and the tosser do to a listed file before the user deletes it.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        bool deleted;
    };
    const std::vector<Case> cases = {
        {"unchanged", [](const std::string&) {}, true},
        {"written since", [](const std::string& p) { std::ofstream(p, std::ios::app) << "more"; },
         false},
        {"a new file of the same size",
         [](const std::string& p) {
             // Same path and same length of one byte, so neither name nor size gives the
             // replacement away.
             fs::remove(p);
             std::ofstream(p) << "y";
         },
         false},
        {"sent and gone", [](const std::string& p) { fs::remove(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have changed or removed the file, so it is written and listed
        // afresh.
        tmp.write("OUT/00010001.CUT", "x");
        list = TOutboundDir::Open({tmp / "OUT", 2}, tmp / "OUT", {});
        showAll();
        ASSERT_EQ(list->at(1).Name, "00010001.CUT");
        list->at(1).toggleMark();
        // Has to come after showAll, or the list would have noted the changed file as the one the
        // user saw.
        c.change(tmp / "OUT/00010001.CUT");
        // One box for the question, and a second for the report when the file is left.
        deleteMarked(c.deleted ? 1 : 2);
        EXPECT_EQ(list->count(), c.deleted ? 3u : 4u);
        EXPECT_EQ(boxTexts().size(), c.deleted ? 1u : 2u);
        if (!c.deleted) {
            EXPECT_TRUE(list->at(1).Marked);
            EXPECT_NE(boxTexts()[1].find("One marked file was left"), std::string::npos);
        }
        // A file already sent is gone from disk although its entry stays listed. The std::string
        // makes this a comparison of text, not of pointers.
        const bool stillThere = c.what != std::string("sent and gone") && !c.deleted;
        EXPECT_EQ(present("00010001.CUT"), stillThere);
    }
}

TEST_F(DeleteMarkedTest, TheLeftFilesAreCountedInOneBox) {
    for (TOutboundEntry& e : *list)
        if (!e.isNavigation()) e.toggleMark();
    // Two of the three marked files grow after being listed; only the flow file is still as noted,
    // so the count falls from 4 to 3.
    for (const char* name : {"00010001.CUT", "00010003.REQ"})
        std::ofstream(tmp / (std::string("OUT/") + name), std::ios::app) << "new mail";
    const std::vector<std::string> boxes = deleteMarked(2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("2 marked files were left"), std::string::npos);
    EXPECT_EQ(list->count(), 3u);
    EXPECT_FALSE(present("00010002.FLO"));
}

TEST_F(DeleteMarkedTest, ABusyNodeKeepsEverythingAndNoFlagIsLeft) {
    for (const char* flag : {"00010003.BSY", "00010003.csy", "00010003.CSY"}) {
        SCOPED_TRACE(flag);
        tmp.write(std::string("OUT/") + flag, "");
        list = TOutboundDir::Open({tmp / "OUT", 2}, tmp / "OUT", {});
        showAll();
        // The flag file is an entry of the list too and must stay unmarked, so that only the three
        // mails are asked for.
        for (TOutboundEntry& e : *list)
            if (!e.isNavigation() && !IsMarkerFile(e)) e.toggleMark();
        const std::vector<std::string> boxes = deleteMarked(2);
        ASSERT_EQ(boxes.size(), 2u);
        // The zone is the main zone 2, the rest comes from 00010003: net 1, node 3.
        EXPECT_NE(boxes[1].find("2:1/3.0 is busy; nothing changed"), std::string::npos);
        EXPECT_TRUE(present("00010001.CUT") && present("00010002.FLO") && present("00010003.REQ"));
        // The flags of 2:1/1 and 2:1/2 were taken first, and removed again.
        for (const char* ours : {"00010001.bsy", "00010002.bsy", "00010003.bsy"})
            EXPECT_FALSE(present(ours)) << ours;
        // Otherwise this flag would keep the node busy in the next round as well.
        fs::remove(tmp / (std::string("OUT/") + flag));
    }
}

TEST_F(DeleteMarkedTest, AQuittingProgramAsksNothingAndDeletesNothing) {
    for (TOutboundEntry& e : *list)
        if (!e.isNavigation()) e.toggleMark();
    // Quitting is requested before the call and no key is queued, so the question must not wait
    // for an answer.
    backend.requestQuit();
    DeleteMarked(program, *list, false);
    EXPECT_TRUE(program.shots.empty());
    EXPECT_EQ(list->count(), 4u);
    EXPECT_TRUE(present("00010001.CUT") && present("00010002.FLO") && present("00010003.REQ"));
}

}  // namespace
}  // namespace outbound
