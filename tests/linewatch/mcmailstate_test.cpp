// The mailer's side of a line as its files show it: sleep mark, screen file and
// interface text, and when the screen file is read again.

#include "linewatch/mcmailstate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mcmail_site.h"
#include "support/mcmailint_record.h"

namespace linewatch {
namespace {

// Checks a line state that is filled from the mailer's files and caches the screen image between
// looks. Most cases put files into a temporary site, call load with a line number and a clock
// value, and compare the flags, image and text. Two cases skip the disk and hand file stats to
// takeImage, because a file that changes in the middle of a read cannot be staged reliably. Time
// is passed in as an argument, so whether a file counts as settled depends on the stamps set here
// and not on how fast the test runs.
constexpr int64_t kOld = kNowNs - 60 * kSecondNs;  // settled long ago

// Copies the image bytes into a string, so that they compare with plain literals and with
// patternImage.
std::string imageText(const McMailLineState& state) {
    return std::string(state.image().begin(), state.image().end());
}

TEST(McMailLineState, StateTable) {
    const std::string full = patternImage(1716);
    struct Case {
        const char* what;
        std::optional<std::string> sleepMark;  // its name
        std::optional<std::string> screen;     // its name
        std::string screenContent;
        bool intRecord;
        bool sleeping;
        bool active;
        std::string image;
        std::string text;
    };
    // The rows fix an order of precedence: a sleep mark empties both image and text, then a screen
    // file with content supplies the image, and the interface text is used when no image is held.
    // An empty screen file still makes the line active. An image is cut at 1716 bytes, which is 78
    // columns times 11 rows times 2 bytes, so "tail" is dropped.
    const std::vector<Case> cases = {
        {"sleep mark with screen file", "MCMSLEEP.2", "MCMAIL2.SCR", full, true, true, true, "",
         ""},
        {"screen file", std::nullopt, "MCMAIL2.SCR", full, true, false, true, full, ""},
        {"0-byte screen file", std::nullopt, "MCMAIL2.SCR", "", true, false, true, "", "two"},
        {"no files", std::nullopt, std::nullopt, "", true, false, false, "", "two"},
        {"no files, no record", std::nullopt, std::nullopt, "", false, false, false, "", ""},
        {"screen file too long", std::nullopt, "MCMAIL2.SCR", full + "tail", true, false, true,
         full, ""},
        {"names in another case", "mcmsleep.2", "McMail2.scr", full, true, true, true, "", ""},
        {"screen file in another case", std::nullopt, "mcmail2.scr", full, true, false, true, full,
         ""},
        {"another line's files", "MCMSLEEP.3", "MCMAIL3.SCR", full, true, false, false, "", "two"},
    };
    for (const Case& c : cases) {
        McMailTestSite s;
        if (c.intRecord)
            s.dir.write("mcmail/MCMAIL.INT", mcMailIntRecord("one") + mcMailIntRecord("two"));
        if (c.sleepMark) s.dir.write("sem/" + *c.sleepMark, "");
        if (c.screen) McMailTestSite::writeAt(s.scr(*c.screen), c.screenContent, kOld);
        McMailLineState state;
        state.load(s.site, 2, kNowNs);
        EXPECT_EQ(state.sleeping(), c.sleeping) << c.what;
        EXPECT_EQ(state.active(), c.active) << c.what;
        EXPECT_EQ(imageText(state), c.image) << c.what;
        EXPECT_EQ(state.text(), c.text) << c.what;
    }
}

TEST(McMailLineState, OnlyRegularFilesCountAndPermissionsDoNot) {
    McMailTestSite s;
    // Directories with exactly the right names show that a matching name is not enough to count as
    // a mark or a screen file.
    std::filesystem::create_directories(s.sem("MCMSLEEP.4"));
    std::filesystem::create_directories(s.scr("MCMAIL4.SCR"));
    McMailLineState state;
    state.load(s.site, 4, kNowNs);
    EXPECT_FALSE(state.sleeping());
    EXPECT_FALSE(state.active());

    // The mailer may run as another user with umask 077: its mark still counts.
    McMailTestSite t;
    t.dir.write("sem/MCMSLEEP.4", "");
    ::chmod(t.sem("MCMSLEEP.4").c_str(), 0);
    // The same state object is loaded from a second site, so the idle result of the first load has
    // to give way. Mode 0 means that the mark must be found without opening it.
    state.load(t.site, 4, kNowNs);
    EXPECT_TRUE(state.sleeping());
}

TEST(McMailLineState, LineTenUsesItsOwnNames) {
    McMailTestSite s;
    McMailTestSite::writeAt(s.scr("MCMAIL1.SCR"), patternImage(1716), kOld);
    s.dir.write("sem/MCMSLEEP.1", "");
    McMailLineState state;
    state.load(s.site, 10, kNowNs);
    EXPECT_FALSE(state.active());

    // A file shorter than a full screen is held at its own length, here 2 bytes, without padding.
    McMailTestSite::writeAt(s.scr("MCMAIL10.SCR"), "AB", kOld);
    state.load(s.site, 10, kNowNs);
    EXPECT_TRUE(state.active());
    EXPECT_EQ(imageText(state), "AB");

    s.dir.write("sem/MCMSLEEP.10", "");
    state.load(s.site, 10, kNowNs);
    EXPECT_TRUE(state.sleeping());
}

TEST(McMailLineState, UnchangedFileIsNotReadAgain) {
    McMailTestSite s;
    const std::string path = s.scr("MCMAIL1.SCR");
    McMailTestSite::writeAt(path, "first", kOld);
    McMailLineState state;
    state.load(s.site, 1, kNowNs);
    ASSERT_EQ(imageText(state), "first");

    // Same size and time: the image in memory stays.
    McMailTestSite::writeAt(path, "other", kOld);
    // "other" has 5 bytes like "first" and carries the same stamp, so nothing in the file's stat
    // tells the two apart.
    state.load(s.site, 1, kNowNs);
    EXPECT_EQ(imageText(state), "first");

    // One nanosecond later is a change, as is another size.
    McMailTestSite::setTime(path, kOld + 1);
    // Getting "other" now proves that the rewrite above was on disk all along and had been
    // skipped.
    state.load(s.site, 1, kNowNs);
    EXPECT_EQ(imageText(state), "other");
    // The stamp stays at kOld + 1 while the length goes from 5 to 6 bytes, so size alone has to
    // trigger the read.
    McMailTestSite::writeAt(path, "longer", kOld + 1);
    state.load(s.site, 1, kNowNs);
    EXPECT_EQ(imageText(state), "longer");
}

TEST(McMailLineState, FreshFileIsReadAgainAtTheNextLook) {
    McMailTestSite s;
    const std::string path = s.scr("MCMAIL1.SCR");
    // One second old at the first look, which still counts as fresh. A second write could fall
    // under the same stamp, so a fresh file's stamp must not be relied on.
    const int64_t written = kNowNs - kSecondNs;
    McMailTestSite::writeAt(path, "first", written);
    McMailLineState state;
    state.load(s.site, 1, kNowNs);
    ASSERT_EQ(imageText(state), "first");

    // Rewritten within the same stamp while still fresh: read again.
    McMailTestSite::writeAt(path, "again", written);
    state.load(s.site, 1, kNowNs);
    EXPECT_EQ(imageText(state), "again");

    // Once settled, the stamp is kept and a same-stamp rewrite goes unread.
    state.load(s.site, 1, written + 2 * kSecondNs);
    // The load at an age of two seconds read "again" once more and kept the stamp. The limit
    // therefore lies above one second and at most at two.
    McMailTestSite::writeAt(path, "third", written);
    state.load(s.site, 1, written + 3 * kSecondNs);
    EXPECT_EQ(imageText(state), "again");
}

TEST(McMailLineState, TornReadIsReadAgain) {
    // The size of 5 matches the bytes of "hello" and the stamp is long settled, so a repeated read
    // can be caused by nothing but the stat taken after the read.
    const platform::FileStat before{5, 0, kOld, platform::faArchive};
    platform::FileStat grown = before;
    grown.size = 9;
    platform::FileStat touched = before;
    touched.mtimeNs = kOld + 1;
    struct Case {
        const char* what;
        std::optional<platform::FileStat> after;
        bool readAgain;
    };
    const std::vector<Case> cases = {
        {"unchanged", before, false},
        {"grew during the read", grown, true},
        {"written during the read", touched, true},
        {"gone after the read", std::nullopt, true},
    };
    for (const Case& c : cases) {
        McMailLineState state;
        state.takeImage(before, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, c.after, kNowNs);
        EXPECT_EQ(imageText(state), "hello") << c.what;
        // Asks with the stat from before the read. If takeImage had kept that stamp in the torn
        // cases, this would match and the half-written image would stay on screen.
        EXPECT_EQ(state.needsRead(before), c.readAgain) << c.what;
    }
}

TEST(McMailLineState, FailedReadKeepsTheImage) {
    const platform::FileStat first{5, 0, kOld, platform::faArchive};
    platform::FileStat second = first;
    second.mtimeNs = kOld + kSecondNs;
    McMailLineState state;
    state.takeImage(first, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, first, kNowNs);
    // The empty optional stands for a read that failed. The stamp moves on to the second stat
    // while the old image stays, so an unreadable file is not tried again at each look.
    state.takeImage(second, std::nullopt, second, kNowNs);
    EXPECT_EQ(imageText(state), "hello");
    // Read again only when the file changes once more, as after a good read.
    EXPECT_FALSE(state.needsRead(second));
}

TEST(McMailLineState, ImageComesBackAfterSleepThoughTheFileIsUnchanged) {
    McMailTestSite s;
    McMailTestSite::writeAt(s.scr("MCMAIL1.SCR"), "screen", kOld);
    McMailLineState state;
    state.load(s.site, 1, kNowNs);
    s.dir.write("sem/MCMSLEEP.1", "");
    state.load(s.site, 1, kNowNs);
    // Sleep has emptied the image, yet the file's size and time are those of the first load. A
    // check of the stamp alone would find no change after waking and leave the view without its
    // screen.
    ASSERT_TRUE(state.image().empty());
    std::filesystem::remove(s.sem("MCMSLEEP.1"));
    state.load(s.site, 1, kNowNs);
    EXPECT_EQ(imageText(state), "screen");
}

}  // namespace
}  // namespace linewatch
