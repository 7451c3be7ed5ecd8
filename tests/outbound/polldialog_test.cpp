// The Poll Node dialog: its two forms, presets, the line field and what it returns.

#include "outbound/polldialog.h"

#include <gtest/gtest.h>

#include "support/recording_program.h"
#include "support/screen.h"
#include "tv/core/keys.h"
#include "uisupport/helpcontexts.h"

namespace outbound {
namespace {

using namespace tv;

struct PollRun {
    TMemoryBackend backend{TPoint{80, 25}};
    RecordingProgram program{backend};

    // Runs the dialog over the keys (an idle pass before each, so a shot is taken);
    // the result, line as the dialog left it.
    int32_t run(bool showLine, int32_t flavour, int32_t& line, std::vector<uint16_t> keys) {
        for (uint16_t key : keys) {
            backend.pushIdle(1);
            backend.pushKey(key);
        }
        return RunPollNodeDialog(*program.deskTop(), showLine, flavour, line);
    }
    const std::vector<std::string>& firstShot() const { return program.shots.at(0).rows; }
};

TEST(PollNodeDialog, IsCentredAndShowsTheLineFieldOnlyForAPoll) {
    for (const bool showLine : {false, true}) {
        PollRun r;
        int32_t line = 3;
        EXPECT_EQ(r.run(showLine, 1, line, {kbEsc}), -1);
        ASSERT_FALSE(r.program.shots.empty());
        const ModalShot& shot = r.program.shots[0];
        EXPECT_EQ(shot.title, "Poll Node");
        EXPECT_EQ(shot.helpCtx, uisupport::hcPollNode);  // its own keys on F1
        EXPECT_EQ(shot.bounds.width(), 37);
        EXPECT_EQ(shot.bounds.height(), 11);
        const TRect desk = r.program.deskTop()->getExtent();
        EXPECT_EQ(shot.bounds.a.x - r.program.deskTop()->origin.x, (desk.width() - 37) / 2);
        EXPECT_TRUE(screenHas(shot.rows, "Immidiate"));
        EXPECT_TRUE(screenHas(shot.rows, "Taskpoll"));
        EXPECT_EQ(screenHas(shot.rows, "\x10 Node:"), showLine) << showLine;
        EXPECT_EQ(line, 3);
    }
}

TEST(PollNodeDialog, ReturnsTheChosenIndexAndTheEnteredLine) {
    struct Case {
        bool showLine;
        int32_t preset;
        std::vector<uint16_t> keys;
        int32_t index;
        int32_t line;  // line afterwards, given 3 before
    };
    const uint16_t altO = altKeyOf('O');
    const std::vector<Case> cases = {
        {false, 2, {kbEnter}, 2, 3},                  // the preset as it stands
        {false, 2, {kbDown, kbEnter}, 3, 3},          // an arrow moves the choice
        {false, 3, {kbDown, kbDown, kbEnter}, 4, 3},  // Poll and Taskpoll are skipped
        {false, 4, {'p', 't', kbEnter}, 4, 3},        // nor reached by their hotkeys
        {false, -1, {kbEnter}, -1, 3},                // no preset, no choice: like a cancel
        {false, -1, {kbDown, kbEnter}, 1, 3},         // no preset: the cursor starts on item 0
        {true, 0, {'t', altO, kbEnd, '9', kbEnter}, 6, 39},  // a task poll by line 39
        {true, 5, {altO, kbBack, '$', 'f', 'f', kbEnter}, 5, 255},
        {true, 1, {altO, kbBack, '7', kbEsc}, -1, 3},  // cancelled: line unchanged
    };
    for (const Case& c : cases) {
        PollRun r;
        int32_t line = 3;
        EXPECT_EQ(r.run(c.showLine, c.preset, line, c.keys), c.index) << c.preset;
        EXPECT_EQ(line, c.line) << c.preset;
    }
}

TEST(PollNodeDialog, RefusesALineTheTaskPollCannotNameAndKeepsTheDialogOpen) {
    // 256 would be written "P00", line 0. It is refused on Enter: the range box takes
    // the first Esc, the dialog the second.
    for (const char* typed : {"256", "300"}) {
        PollRun r;
        int32_t line = 3;
        std::vector<uint16_t> keys = {altKeyOf('O'), kbBack};
        for (const char* c = typed; *c != '\0'; ++c)
            keys.push_back(static_cast<uint16_t>(*c));
        keys.insert(keys.end(), {kbEnter, kbEsc, kbEsc});
        EXPECT_EQ(r.run(true, 6, line, keys), -1) << typed;
        EXPECT_EQ(line, 3);
        bool sawRange = false;
        for (const ModalShot& shot : r.program.shots)
            sawRange = sawRange || screenHas(shot.rows, "Value not within range");
        EXPECT_TRUE(sawRange) << typed;
    }
}

}  // namespace
}  // namespace outbound
