// The fake node's files: logon, logoff, activity texts and online messages.

#include "linewatch/fakenode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "fakenode_site.h"
#include "linewatch/useron.h"
#include "platform/drivemap.h"
#include "platform/faultinjection.h"

namespace linewatch {
namespace {

// The expected record comes from the program's own encode(), so these tests check where a record
// lands and that it is whole, not how its fields are laid out.
std::string fakeUserOn(uint16_t f) {
    const auto r = fakeNodeUserOn(f).encode();
    return std::string(reinterpret_cast<const char*>(r.data()), r.size());
}

// Each test gets a new site in its own directory. Lines count from 1: line n has its record at (n
// - 1) * 214 in USERON.BBS and at (n - 1) * 40 in MCMAIL.INT.
class FakeNodeFiles : public ::testing::Test {
  protected:
    FakeNodeTestSite s;
};

TEST_F(FakeNodeFiles, LogOnWritesTheRecordTheBusyFlagAndTheActivity) {
    FakeNode node(s.site(3));
    node.FakeLogOn();
    EXPECT_TRUE(node.fakedLogon());
    const std::string userOn = s.userOn();
    ASSERT_EQ(userOn.size(), 3u * 214);
    // Node 3's record starts at 2 * 214 = 428. The callers' records before it must stay byte for
    // byte, since all lines share the file.
    EXPECT_EQ(userOn.substr(0, 428), std::string(214, 'a') + std::string(214, 'b'));
    EXPECT_EQ(userOn.substr(428), fakeUserOn(3));
    EXPECT_TRUE(s.semExists("RABUSY.3"));
    // The busy flag works by its presence alone, so it has no content.
    EXPECT_EQ(TempDir::read(s.sem("RABUSY.3")), "");
    EXPECT_EQ(TempDir::read(s.sem("USERDOES.3")), "Linewatcher alive!\r\n");
    // While logged on, the text in MCMAIL.INT starts with the byte 0x03; USERDOES gets the same
    // text without it, but with CR LF.
    EXPECT_EQ(s.intRecordOf(3), mcMailIntRecord("\x03Linewatcher alive!"));
    EXPECT_EQ(s.intRecordOf(2), mcMailIntRecord("two"));
    EXPECT_EQ(s.intRecordOf(4), mcMailIntRecord("four"));
}

// The site's file ends at 3 * 214 = 642 and record 5 starts at 856. The gap, record 4, has to be
// filled with zeros so that it does not look like a caller.
TEST_F(FakeNodeFiles, LogOnBeyondTheEndOfUserOnExtendsIt) {
    FakeNode node(s.site(5));
    node.FakeLogOn();
    const std::string userOn = s.userOn();
    ASSERT_EQ(userOn.size(), 5u * 214);
    EXPECT_EQ(userOn.substr(0, 642),
              std::string(214, 'a') + std::string(214, 'b') + std::string(214, 'c'));
    EXPECT_EQ(userOn.substr(642, 214), std::string(214, '\0'));
    EXPECT_EQ(userOn.substr(856), fakeUserOn(5));
}

// The record is zeroed in place and not cut out, because the records after it are found by their
// offset. A message still waiting in NODE2.RA goes with the logoff.
TEST_F(FakeNodeFiles, LogOffZeroesTheRecordAndRemovesTheFiles) {
    FakeNode node(s.site(2));
    node.FakeLogOn();
    s.dir.write("sem/NODE2.RA", "\r\nhello\r\n");
    node.FakeLogOff();
    EXPECT_FALSE(node.fakedLogon());
    EXPECT_EQ(s.userOn(), std::string(214, 'a') + std::string(214, '\0') + std::string(214, 'c'));
    for (const char* name : {"RABUSY.2", "USERDOES.2", "NODE2.RA"})
        EXPECT_FALSE(s.semExists(name)) << name;
    // Logged off, the record falls back to the program's own text, without the 0x03 in front.
    EXPECT_EQ(s.intRecordOf(2), mcMailIntRecord("[LOGLENS]"));
    EXPECT_EQ(s.intRecordOf(1), mcMailIntRecord("one"));
}

// The names are put in lower case behind the node's back. An empty directory at the end shows that
// each file was found whatever its case, USERDOES.2 included.
TEST_F(FakeNodeFiles, LogOffFindsTheBbsFilesInAnyCase) {
    FakeNode node(s.site(2));
    node.FakeLogOn();
    std::filesystem::rename(s.sem("RABUSY.2"), s.sem("rabusy.2"));
    s.dir.write("sem/node2.ra", "x");
    node.FakeLogOff();
    EXPECT_TRUE(std::filesystem::is_empty(s.dir / "sem"));
}

TEST_F(FakeNodeFiles, LogOnTwiceDoesNothingTheSecondTime) {
    FakeNode node(s.site(3));
    node.FakeLogOn();
    // With the flag gone and the activity changed, a second logon that wrote anything would show
    // up in the snapshot.
    std::filesystem::remove(s.sem("RABUSY.3"));
    s.dir.write("sem/USERDOES.3", "Elsewhere\r\n");
    const auto before = s.snapshot();
    node.FakeLogOn();
    EXPECT_TRUE(node.fakedLogon());
    EXPECT_EQ(s.snapshot(), before);
}

// What counts is whether this object logged on, not whether a RABUSY file exists. Otherwise the
// logoff would remove the flag of a real caller.
TEST_F(FakeNodeFiles, LogOffWhileLoggedOffDoesNothing) {
    FakeNode node(s.site(3));
    s.dir.write("sem/RABUSY.3", "");  // the BBS's own flag must stay
    const auto before = s.snapshot();
    node.FakeLogOff();
    EXPECT_EQ(s.snapshot(), before);
}

TEST_F(FakeNodeFiles, FakeNodeZeroTouchesNothing) {
    FakeNode node(s.site(0));
    const auto before = s.snapshot();
    node.FakeLogOn();
    EXPECT_FALSE(node.fakedLogon());
    node.SetActivity("Viewing logfiles");
    node.SetActivity("");
    node.WriteFakeNodeInt("[LOGLENS]", false);
    node.FakeLogOff();
    EXPECT_EQ(s.snapshot(), before);
}

// The ra directory is checked after the logoff too, because that also writes to the user record
// and could create the file there.
TEST_F(FakeNodeFiles, MissingUserOnIsNotCreatedButTheLogonGoesOn) {
    std::filesystem::remove(s.dir / "ra/USERON.BBS");
    FakeNode node(s.site(3));
    node.FakeLogOn();
    EXPECT_TRUE(node.fakedLogon());
    EXPECT_TRUE(std::filesystem::is_empty(s.dir / "ra"));
    EXPECT_TRUE(s.semExists("RABUSY.3"));
    node.FakeLogOff();
    EXPECT_TRUE(std::filesystem::is_empty(s.dir / "ra"));
}

TEST_F(FakeNodeFiles, ActivityTexts) {
    struct Case {
        bool loggedOn;
        std::string text;
        std::string intText;                  // the MCMAIL.INT record's text
        std::optional<std::string> userDoes;  // content of USERDOES.4, none: no file
    };
    // An empty text stands for the default, which depends on the logon. The last case shows the
    // limit of MCMAIL.INT: the byte 0x03, 31 characters up to the number and 7 digits make 39, and
    // the rest is cut. USERDOES keeps all 20 digits.
    const std::vector<Case> cases = {
        {false, "Viewing logfiles", "Viewing logfiles", std::nullopt},
        {false, "", "[LOGLENS]", std::nullopt},
        {true, "Viewing PKT files.", "\x03Viewing PKT files.", "Viewing PKT files.\r\n"},
        {true, "", "\x03Linewatcher alive!", "Linewatcher alive!\r\n"},
        {true, "Writing online message to node 12345678901234567890",
         "\x03Writing online message to node 1234567",
         "Writing online message to node "
         "12345678901234567890\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A site for each case, in place of the fixture's, so that no case sees the files of the
        // one before.
        FakeNodeTestSite site;
        FakeNode node(site.site(4));
        if (c.loggedOn) node.FakeLogOn();
        // The old text is longer than two of the logged-on texts, so writing over it without
        // truncating would leave its tail behind them.
        site.dir.write("sem/USERDOES.4", "a much longer previous activity text\r\n");
        // Removed when logged off, so that a USERDOES.4 found afterwards can only come from
        // SetActivity.
        if (!c.loggedOn) std::filesystem::remove(site.sem("USERDOES.4"));
        node.SetActivity(c.text);
        EXPECT_EQ(site.intRecordOf(4), mcMailIntRecord(c.intText));
        EXPECT_EQ(site.intRecordOf(3), mcMailIntRecord("three"));
        if (c.userDoes)
            EXPECT_EQ(TempDir::read(site.sem("USERDOES.4")), *c.userDoes);
        else
            EXPECT_FALSE(site.semExists("USERDOES.4"));
    }
}

TEST_F(FakeNodeFiles, SemaphoreDirectoryAsADosPath) {
    // The site keeps a pointer to the map, so the map is declared before the node and outlives it.
    platform::DriveMap drives;
    drives.add('r', s.dir.path());
    LineSite site = s.site(3);
    // Drive r: is the temporary directory, and SEM in upper case has to lead to the existing
    // "sem".
    site.raSemDir = "r:\\SEM\\";
    site.drives = &drives;
    FakeNode node(site);
    node.FakeLogOn();
    EXPECT_TRUE(s.semExists("RABUSY.3"));
    EXPECT_EQ(TempDir::read(s.sem("USERDOES.3")), "Linewatcher alive!\r\n");
    node.FakeLogOff();
    EXPECT_TRUE(std::filesystem::is_empty(s.dir / "sem"));
}

TEST_F(FakeNodeFiles, TakesAMessageOnceAndNoOtherUntilItWasRead) {
    FakeNode node(s.site(3));
    node.FakeLogOn();
    // A line of 300 bytes comes in two pieces, as the BBS's reader splits it.
    s.dir.write("sem/NODE3.RA", "\r\nFrom node 1: 100% ready\r\n" + std::string(300, 'x') + "\r\n");
    const std::optional<OnlineMessage> message = node.takeOnlineMessage();
    ASSERT_TRUE(message.has_value());
    // Each line ends in a single CR, whatever ended it in the file. The lines are the empty one,
    // the "From" line and the two pieces of 255 and 45 bytes, which makes the count 4.
    EXPECT_EQ(message->text, "\rFrom node 1: 100% ready\r" + std::string(255, 'x') + "\r" +
                                 std::string(45, 'x') + "\r");
    EXPECT_EQ(message->lineCount, 4u);
    EXPECT_FALSE(s.semExists("NODE3.RA"));
    EXPECT_EQ(TempDir::read(s.sem("USERDOES.3")), "Reading onlinemessage\r\n");

    s.dir.write("sem/NODE3.RA", "next\r\n");
    EXPECT_FALSE(node.takeOnlineMessage().has_value());  // the first one is still being read
    EXPECT_TRUE(s.semExists("NODE3.RA"));
    // Ending the message restores the default activity and lets the next one be taken. Until then
    // the waiting file is left alone.
    node.endOnlineMessage();
    EXPECT_EQ(TempDir::read(s.sem("USERDOES.3")), "Linewatcher alive!\r\n");
    const std::optional<OnlineMessage> next = node.takeOnlineMessage();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->text, "next\r");
}

TEST_F(FakeNodeFiles, AMessageTheBbsAppendsWhileOneIsTakenIsShownNextTime) {
    FakeNode node(s.site(3));
    s.dir.write("sem/NODE3.RA", "first\r\n");
    // The BBS appends the second message while the first is read.
    bool appended = false;
    // The fault's predicate serves as a hook: it runs when a file is about to be read, appends the
    // second message once and returns false, so that no read is made to fail.
    platform::ScopedFault appending(
        platform::FileOp::readFile,
        [&](std::string_view) {
            if (!appended) std::ofstream(s.sem("NODE3.RA"), std::ios::app) << "second\r\n";
            appended = true;
            return false;
        },
        0);
    const std::optional<OnlineMessage> first = node.takeOnlineMessage();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->text, "first\r");
    node.endOnlineMessage();
    const std::optional<OnlineMessage> second = node.takeOnlineMessage();
    ASSERT_TRUE(second.has_value());
    // Searched and not compared, so the test does not fix what else may surround the late message;
    // only its loss or a repeat of the first one would fail.
    EXPECT_NE(second->text.find("second\r"), std::string::npos);
    EXPECT_EQ(second->text.find("first"), std::string::npos);  // nothing shown twice
    // Only the two messages' files: nothing hidden stays behind.
    EXPECT_TRUE(std::filesystem::is_empty(s.dir / "sem"));
}

TEST(ReceivedMessage, ShowsTheTextWithoutTheBbsCodesTheBoxCannotShow) {
    struct Case {
        std::string line;
        std::string shown;
    };
    // A code is dropped only when whole: 0x0B, "[" and two hex digits in either case, or 0x0B, "]"
    // and three digits, together with a 0x01 right after it. "[0G" fails because G is no hex
    // digit, "]25" because it is one digit short.
    const Case cases[] = {
        {"\x0B[0E ** Message from node 2 ***\x0B[07", " ** Message from node 2 ***"},
        {"\x0B[0fwhite\x0B[07", "white"},
        {"\x0B]258\x01", ""},
        {"\x0B]258 and on", " and on"},
        // Not a whole code: kept as the BBS wrote it.
        {"\x0B[0G", "\x0B[0G"},
        {"\x0B]25", "\x0B]25"},
        {"100% \x0B", "100% \x0B"},
        {"no codes", "no codes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutBbsCodes(c.line), c.shown) << c.line;
    // What the program sends reads as plain text.
    const OnlineMessage sent = onlineMessageFromLines(sysopMessageLines(3, "Hello"));
    EXPECT_EQ(sent.text, "\r ** SYSOP MESSAGE from node 3 ***\r\rHello\r\r\r");
    EXPECT_EQ(sent.lineCount, 6u);
}

TEST(SysopMessage, LinesFromAFakeNodeAndFromTheProgram) {
    EXPECT_EQ(sysopMessageLines(3, "Dinner is ready"),
              (std::vector<std::string>{"", "\x0B[0E ** SYSOP MESSAGE from node 3 ***\x0B[07", "",
                                        "\x0B[0F"
                                        "Dinner is ready\x0B[07",
                                        "", "\x0B]258\x01"}));
    // Sender 0 means no fake node, so the heading names the program instead of a node. An empty
    // text still gives all six lines.
    EXPECT_EQ(sysopMessageLines(0, ""),
              (std::vector<std::string>{"", "\x0B[0E ** SYSOP MESSAGE [LOGLENS] ***\x0B[07", "",
                                        "\x0B[0F\x0B[07", "", "\x0B]258\x01"}));
}

TEST(SysopMessage, AppendsAfterTheLinesAlreadyThere) {
    TempDir dir;
    const std::string lines =
        "\r\n\x0B[0E ** SYSOP MESSAGE from node 3 ***\x0B[07\r\n\r\n"
        "\x0B[0F"
        "Hi\x0B[07\r\n\r\n\x0B]258\x01\r\n";
    // The first number picks the receiver's file, the second is the sender in the heading. An
    // empty result means success; a failure returns the text to show.
    EXPECT_EQ(appendOnlineMessage(dir.path(), 2, 3, "Hi", nullptr), "");
    EXPECT_EQ(TempDir::read(dir / "NODE2.RA"), lines);
    dir.write("NODE4.RA", "earlier message\r\n");
    EXPECT_EQ(appendOnlineMessage(dir.path(), 4, 3, "Hi", nullptr), "");
    EXPECT_EQ(TempDir::read(dir / "NODE4.RA"), "earlier message\r\n" + lines);
    EXPECT_EQ(appendOnlineMessage(dir / "missing/", 2, 3, "Hi", nullptr),
              "cannot write " + dir / "missing/NODE2.RA: No such file or directory");
}

TEST(RaExit, CreatesOrTruncatesTheExitFlag) {
    TempDir dir;
    SendRaExit(dir.path(), 4, nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "RAXIT4.0"));
    // An old flag with content has to end up empty, not be appended to or left as it was.
    dir.write("RAXIT2.0", "stale");
    SendRaExit(dir.path(), 2, nullptr);
    EXPECT_EQ(TempDir::read(dir / "RAXIT2.0"), "");
    EXPECT_EQ(SendRaExit(dir / "missing/", 2, nullptr),
              "cannot write " + dir / "missing/RAXIT2.0: No such file or directory");
    // The failed call must not have made the directory on its way.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace linewatch
