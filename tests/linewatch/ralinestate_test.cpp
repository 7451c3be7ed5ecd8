// The BBS side of a line as its files tell it, and the texts of the status page.

#include "linewatch/ralinestate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "linewatch/onlinemessage.h"
#include "ra_site.h"

namespace linewatch {
namespace {

// Checks how the BBS side of a line is read from its files, and how the result is turned into the
// texts of the status page and of messages to the caller. Loading goes from the busy flag to the
// line's record in USERON.BBS, then to the activity text and the waiting message. The recurring
// distinction is between an idle line, which yields a default state, and a busy line whose record
// cannot be had, which stays active without one. The text functions are called directly with
// values made by hand.
TEST(RaLineState, BusyFlagAndUserOnMakeTheLineActive) {
    struct Case {
        const char* what;
        std::function<void(const RaTestSite&)> make;
        bool active;
    };
    const std::vector<Case> cases = {
        {"no files", [](const RaTestSite&) {}, false},
        {"caller on the line", [](const RaTestSite& s) { s.callerOn(2); }, true},
        {"busy flag without USERON.BBS", [](const RaTestSite& s) { s.sem("RABUSY.2", ""); }, false},
        {"USERON.BBS without busy flag", [](const RaTestSite& s) { s.writeUserOn(2); }, false},
        {"another line's busy flag",
         [](const RaTestSite& s) {
             s.writeUserOn(2);
             s.sem("RABUSY.1", "");
         },
         false},
        {"busy flag is a directory",
         [](const RaTestSite& s) {
             s.writeUserOn(2);
             std::filesystem::create_directories(s.sem("RABUSY.2"));
         },
         false},
        {"busy flag in other case",
         [](const RaTestSite& s) {
             s.writeUserOn(2);
             s.sem("rabusy.2", "");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaTestSite s;
        c.make(s);
        const RaLineState state = loadRaLineState(s.site(), 2);
        EXPECT_EQ(state.active, c.active);
        if (!c.active) {
            // An idle line must equal a default state in full, so a readable record or leftover
            // text may not show through when the flag is missing.
            EXPECT_EQ(state, RaLineState{});
        }
    }
}

TEST(RaLineState, ReadsTheLinesRecordActivityAndWaitingMessage) {
    RaTestSite s;
    s.callerOn(3);
    // Just the first line is taken, without its line end. The message file counts by being there;
    // its content is not looked at in these tests.
    s.sem("USERDOES.3", "Reading mail\r\nsecond line\r\n");
    s.sem("NODE3.RA", "\r\nhello\r\n");
    const RaLineState state = loadRaLineState(s.site(), 3);
    EXPECT_TRUE(state.active);
    EXPECT_EQ(state.userOn, RaTestSite::caller(3));
    EXPECT_EQ(state.userDoes, "Reading mail");
    EXPECT_TRUE(state.messagePending);

    std::filesystem::remove(s.sem("NODE3.RA"));
    std::filesystem::remove(s.sem("USERDOES.3"));
    const RaLineState later = loadRaLineState(s.site(), 3);
    EXPECT_FALSE(later.messagePending);
    EXPECT_EQ(later.userDoes, "");
}

TEST(RaLineState, LineTenReadsItsRecordAtByte1926) {
    EXPECT_EQ(userOnRecordOffset(1), 0);
    EXPECT_EQ(userOnRecordOffset(10), 1926);
    RaTestSite s;
    // Nine foreign records, then line 10's: exactly bytes 1926 to 2139.
    std::string file(9 * 214, 'x');
    file += RaTestSite::bytesOf(RaTestSite::caller(10));
    ASSERT_EQ(file.size(), 2140u);
    // The nine records of filler would not decode to the expected caller, so an offset wrong by
    // one record or one byte shows at once.
    s.dir.write("ra/USERON.BBS", file);
    s.sem("RABUSY.10", "");
    EXPECT_EQ(loadRaLineState(s.site(), 10).userOn, RaTestSite::caller(10));
}

TEST(RaLineState, UserDoesKeepsItsFirst80Characters) {
    RaTestSite s;
    s.callerOn(1);
    const std::string line(80, 'a');
    // 120 characters before the line end: the 40 b's fall past the limit and are dropped.
    s.sem("USERDOES.1", line + std::string(40, 'b') + "\r\n");
    EXPECT_EQ(loadRaLineState(s.site(), 1).userDoes, line);
}

TEST(RaLineState, EmptyUserNameClearsTheRecordButKeepsTheLineBusy) {
    RaTestSite s;
    UserOnRecord nobody = RaTestSite::caller(1);
    nobody.name.clear();
    s.dir.write("ra/USERON.BBS", RaTestSite::bytesOf(nobody));
    s.sem("RABUSY.1", "");
    s.sem("USERDOES.1", "Waiting\r\n");
    const RaLineState state = loadRaLineState(s.site(), 1);
    EXPECT_TRUE(state.active);
    // A whole record without a name gives a default record, not an absent one. Absence is kept for
    // records that could not be read.
    EXPECT_EQ(state.userOn, UserOnRecord{});
    EXPECT_EQ(state.userDoes, "Waiting");
}

TEST(RaLineState, TornRecordKeepsTheLineBusyWithBlankFields) {
    struct Case {
        const char* what;
        size_t bytes;  // of USERON.BBS, whose second record is line 2's
    };
    // Record 2 covers bytes 214 to 427. The sizes leave none of it, its first 100 bytes, and all
    // but its last byte; in the last two cases record 1 is still whole and must not be used
    // instead.
    for (const Case c : {Case{"empty file", 0}, Case{"line's record cut short", 214 + 100},
                         Case{"one byte short", 2 * 214 - 1}}) {
        SCOPED_TRACE(c.what);
        RaTestSite s;
        s.writeUserOn(2);
        std::filesystem::resize_file(s.dir / "ra/USERON.BBS", c.bytes);
        s.sem("RABUSY.2", "");
        s.sem("NODE2.RA", "");
        const RaLineState state = loadRaLineState(s.site(), 2);
        EXPECT_TRUE(state.active);
        EXPECT_FALSE(state.userOn.has_value());
        EXPECT_TRUE(state.messagePending);
    }
}

TEST(RaLineState, FlagsCountByExistenceWhateverTheirPermissions) {
    // Root is not bound by file modes, so the read expected to fail would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "root opens files without permission";
    RaTestSite s;
    s.callerOn(2);
    s.sem("NODE2.RA", "");
    // Testing for existence needs access to the directory, not to the file, so the two flags still
    // count at mode 0.
    for (const std::string& path : {s.sem("RABUSY.2"), s.sem("NODE2.RA"), s.dir / "ra/USERON.BBS"})
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const RaLineState state = loadRaLineState(s.site(), 2);
    EXPECT_TRUE(state.active);
    EXPECT_TRUE(state.messagePending);
    // The record cannot be read: blank fields, not an idle line.
    EXPECT_FALSE(state.userOn.has_value());
}

TEST(RaLineState, LineBelowOneIsNeverBusy) {
    RaTestSite s;
    s.callerOn(1);
    // Flags with these very names exist, so the line number itself has to be refused; a lookup by
    // file name alone would find them.
    s.sem("RABUSY.0", "");
    s.sem("RABUSY.-1", "");
    EXPECT_FALSE(loadRaLineState(s.site(), 0).active);
    EXPECT_FALSE(loadRaLineState(s.site(), -1).active);
}

TEST(UserOnOfLine, NeedsTheWholeRecord) {
    const std::string bytes = RaTestSite::bytesOf(RaTestSite::caller(4));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(userOnOfLine({data, 214}), RaTestSite::caller(4));
    // One byte less than a record gives nothing at all, not a record with a damaged last field.
    EXPECT_FALSE(userOnOfLine({data, 213}).has_value());
    EXPECT_FALSE(userOnOfLine({}).has_value());
}

TEST(RaPageTexts, StatusCodes) {
    struct Case {
        uint8_t code;
        const char* text;
    };
    // Codes 0 to 7 have fixed texts and 255 takes the text from the record itself, passing its
    // byte 0xFD through unchanged. The others show their number.
    const std::vector<Case> cases = {
        {0, "Browsing Menue"},
        {1, "Filetransfer"},
        {2, "Messages"},
        {3, "Is in a door"},
        {4, "Chatting with sysop"},
        {5, "Answering questionnaire"},
        {6, "RTC"},
        {7, "New user logon"},
        {8, "UNKNOWN (8)"},
        {200, "UNKNOWN (200)"},
        {255, "Upload\xFD!"},
    };
    for (const Case& c : cases) {
        // The conversion to int makes the trace print a number; a uint8_t would come out as a
        // character.
        SCOPED_TRACE(int{c.code});
        UserOnRecord r;
        r.status = c.code;
        r.statusText = "Upload\xFD!";
        EXPECT_EQ(raStatusText(r), c.text);
    }
}

TEST(RaPageTexts, AttributeNamesInBitOrderEachWithABlank) {
    // 0x41 sets bits 0 and 6. Bits without a name add their blank all the same, as 0x10 shows, so
    // the three blanks after [Quiet] in the full set are its own and those of bits 4 and 5.
    EXPECT_EQ(raAttributeText(0x41), "[Hidden] [Ready] ");
    EXPECT_EQ(raAttributeText(0x10), " ");
    EXPECT_EQ(raAttributeText(0x00), "");
    EXPECT_EQ(raAttributeText(0xFF), "[Hidden] [WChat!] [NETMGR] [Quiet]   [Ready]  ");
}

TEST(RaPageTexts, LogOnTime) {
    // Seconds are cut off, not rounded: 9:05:59 remains 09:05. Hour, day and month are padded to
    // two digits.
    EXPECT_EQ(raLogOnText({1997, 11, 3, 9, 5, 59, 1}), "09:05, 03.11.1997");
    EXPECT_EQ(raLogOnText({2024, 12, 31, 23, 59, 0, 2}), "23:59, 31.12.2024");
}

TEST(RaPageTexts, TornRecordLeavesTheRecordsFieldsBlank) {
    RaLineState state;
    state.active = true;
    state.userOn.reset();
    state.userDoes = "Files";
    state.messagePending = true;
    const auto rows = raStatusPage(state, {1997, 11, 3, 9, 5, 0, 1});
    // Log-on time, activity and the waiting message come from outside the record, so they are
    // still shown when it is missing.
    const std::vector<std::string> values = {"",      "09:05, 03.11.1997", "", "", "", "",
                                             "Files", "[UNDELIVERED]"};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].value, values[i]) << rows[i].label;
}

TEST(OnlineMessageText, DropsWhatWouldTearTheBlockOrStopADosReader) {
    struct Case {
        std::string typed;
        std::string sent;
    };
    // NUL, CR, LF and 0x1A are removed wherever they stand; 0x1A is the DOS mark for end of file.
    // The explicit length of 3 is needed because a string made from the bare literal would end at
    // its NUL. A text made up of nothing else becomes empty.
    const std::vector<Case> cases = {
        {"plain text", "plain text"},
        {std::string("a\0b", 3), "ab"},
        {"line\r\nbreak", "linebreak"},
        {"end\x1Aof file", "endof file"},
        {"\r\n\x1A", ""},
        // Other control codes are the BBS's own and stay.
        {"\x0B[0Ecolour\x01", "\x0B[0Ecolour\x01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onlineMessageText(c.typed), c.sent);
        // The typed text is the fourth line of the block and gets the same filtering, set between
        // two colour codes that must survive it.
        EXPECT_EQ(sysopMessageLines(2, c.typed)[3], "\x0B[0F" + c.sent + "\x0B[07");
    }
}

}  // namespace
}  // namespace linewatch
