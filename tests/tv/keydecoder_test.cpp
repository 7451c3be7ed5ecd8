// Terminal input to PC key codes and pastes, and mouse reports to mouse events.

#include "tv/backends/keydecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tv/core/keys.h"

namespace tv {
namespace {

// One step of fake terminal input: bytes, a key the backend recognised, or the
// ESC delay running out.
struct Timeout {};
using Input = std::variant<std::string, TerminalKeyPress, Timeout>;
using K = TerminalKey;

// Picks the feed by which alternative the step holds; Timeout is the last one left and carries no
// data, so it falls to the final branch. Both decode and decodeEvents go through here, so a script
// means the same to either.
void feedStep(TKeyDecoder& decoder, const Input& step) {
    if (const auto* bytes = std::get_if<std::string>(&step))
        decoder.feed(*bytes);
    else if (const auto* press = std::get_if<TerminalKeyPress>(&step))
        decoder.feed(*press);
    else
        decoder.escTimeout();
}

// Takes the decoder from the caller so that a test can set its options first. Unfinished bytes
// live in the decoder, which is how a sequence split over two steps still becomes one key.
std::vector<uint16_t> decode(TKeyDecoder& decoder, const std::vector<Input>& script) {
    std::vector<uint16_t> keys;
    auto drain = [&] {
        TEvent e;
        // Empties the queue after each step, so a key is collected as soon as it is complete. The
        // type check does not stop the loop: an event of another kind fails the test, but its code
        // is still appended.
        while (decoder.next(e)) {
            EXPECT_EQ(e.what, evKeyDown);
            keys.push_back(e.keyDown.keyCode);
        }
    };
    for (const Input& step : script) {
        feedStep(decoder, step);
        drain();
    }
    return keys;
}

// For cases that need the default options. A new decoder for each call means no half sequence can
// leak from one script into the next.
std::vector<uint16_t> decode(const std::vector<Input>& script) {
    TKeyDecoder decoder;
    return decode(decoder, script);
}

// The script and the keys need not match one to one: several bytes can make one key, and one step
// can make several keys or none.
struct KeyCase {
    const char* name;
    std::vector<Input> script;
    std::vector<uint16_t> keys;
};

// A std::string rather than a literal, so that + joins it to what follows. It and CSI must stay
// above kCases, since objects at this level are built in the order they are written and the table
// is built from both.
const std::string ESC = "\x1b";
const std::string CSI = "\x1b[";

// Strings joined with + arrive in one read, while strings separated by commas arrive in separate
// reads. A key code holds the scan code in its high byte and the character in its low byte: "sS"
// gives 0x1F73 and 0x1F53, one scan code with two characters, and Ctrl+S gives 0x1F13. Rows about
// dropped input mostly end with an ordinary letter, which proves that the decoder has recovered
// and eats nothing more.
const std::vector<KeyCase> kCases = {
    {"EscAloneAfterDelay", {ESC, Timeout{}}, {kbEsc}},
    {"EscThenLetterIsAlt", {ESC + "x"}, {kbAltX}},
    {"EscThenCapitalIsAlt", {ESC + "X"}, {kbAltX}},
    {"EscThenSpaceIsAltSpace", {ESC + " "}, {kbAltSpace}},
    {"EscThenDigitIsAltDigit", {ESC + "1", ESC + "9", ESC + "0"}, {0x7800, 0x8000, 0x8100}},
    {"EscEscTimeoutIsTwoEsc", {ESC + ESC, Timeout{}}, {kbEsc, kbEsc}},
    {"EscBeforeControlKey", {ESC + "\x13"}, {kbEsc, 0x1F13}},
    {"CtrlS", {"\x13"}, {0x1F13}},
    {"CtrlAQCZ", {"\x01\x11\x03\x1a"}, {0x1E01, 0x1011, 0x2E03, 0x2C1A}},
    {"PlainLetters", {"sS"}, {0x1F73, 0x1F53}},
    {"DigitsSpacePunctuation", {"1 0-/"}, {0x0231, 0x3920, 0x0B30, 0x0C2D, 0x352F}},
    {"Enter", {"\r"}, {kbEnter}},
    {"LineFeedIsCtrlEnter", {"\n"}, {kbCtrlEnter}},
    {"Tab", {"\t"}, {kbTab}},
    {"DelIsBackspace", {"\x7f"}, {kbBack}},
    {"CtrlHByDefault", {"\x08"}, {0x2308}},
    {"BackspaceKey", {TerminalKeyPress{K::Backspace}}, {kbBack}},
    {"BackTabKey", {TerminalKeyPress{K::BackTab}}, {kbShiftTab}},
    {"RawBackTab", {CSI + "Z"}, {kbShiftTab}},
    {"F1F10", {TerminalKeyPress{K::F1}, TerminalKeyPress{K::F10}}, {kbF1, kbF10}},
    {"ShiftF3", {TerminalKeyPress{K::F3, kModShift}}, {0x5600}},
    {"CtrlF3", {TerminalKeyPress{K::F3, kModCtrl}}, {kbCtrlF3}},
    {"AltF10", {TerminalKeyPress{K::F10, kModAlt}}, {kbAltF10}},
    {"CtrlShiftF3IsCtrlF3", {TerminalKeyPress{K::F3, kModCtrl | kModShift}}, {kbCtrlF3}},
    {"F11F12", {TerminalKeyPress{K::F11}, TerminalKeyPress{K::F12, kModCtrl}}, {0x8500, 0x8A00}},
    {"ArrowsAndEditing",
     {TerminalKeyPress{K::Up}, TerminalKeyPress{K::Down}, TerminalKeyPress{K::Left},
      TerminalKeyPress{K::Right}, TerminalKeyPress{K::Home}, TerminalKeyPress{K::End},
      TerminalKeyPress{K::PgUp}, TerminalKeyPress{K::PgDn}, TerminalKeyPress{K::Ins},
      TerminalKeyPress{K::Del}},
     {kbUp, kbDown, kbLeft, kbRight, kbHome, kbEnd, kbPgUp, kbPgDn, kbIns, kbDel}},
    {"ModifiedEditingKeys",
     {TerminalKeyPress{K::Left, kModCtrl}, TerminalKeyPress{K::Del, kModCtrl},
      TerminalKeyPress{K::Home, kModAlt}},
     {kbCtrlLeft, kbCtrlDel, 0x9700}},
    {"KeypadEnterKey", {TerminalKeyPress{K::Enter}}, {kbEnter}},
    {"CsiCtrlF3", {CSI + "1;5R"}, {kbCtrlF3}},
    {"CsiAltF10", {CSI + "21;3~"}, {kbAltF10}},
    {"CsiShiftF5", {CSI + "15;2~"}, {0x5800}},
    {"CsiPlainFunctionKeys", {CSI + "11~", CSI + "17~", CSI + "21~"}, {kbF1, kbF6, kbF10}},
    {"Ss3F1F4", {ESC + "OP", ESC + "OS"}, {kbF1, kbF4}},
    {"CsiArrows", {CSI + "A", CSI + "B", CSI + "C", CSI + "D"}, {kbUp, kbDown, kbRight, kbLeft}},
    {"Ss3Arrows", {ESC + "OA", ESC + "OD"}, {kbUp, kbLeft}},
    {"CsiHomeEnd", {CSI + "H", CSI + "F", CSI + "1~", CSI + "4~"}, {kbHome, kbEnd, kbHome, kbEnd}},
    {"CsiTildeEditing",
     {CSI + "2~", CSI + "3~", CSI + "5~", CSI + "6~"},
     {kbIns, kbDel, kbPgUp, kbPgDn}},
    {"CsiCtrlLeftRight", {CSI + "1;5D", CSI + "1;5C"}, {kbCtrlLeft, kbCtrlRight}},
    {"CsiCtrlDel", {CSI + "3;5~"}, {kbCtrlDel}},
    {"CtrlEnterModifyOtherKeys", {CSI + "27;5;13~"}, {kbCtrlEnter}},
    {"CtrlEnterKitty", {CSI + "13;5u"}, {kbCtrlEnter}},
    {"CtrlBackspaceKitty", {CSI + "127;5u"}, {kbCtrlBack}},
    {"CtrlBackspaceModifyOtherKeys", {CSI + "27;5;127~"}, {kbCtrlBack}},
    {"Utf8UmlautIsCp437", {"\xc3\xa4"}, {0x0084}},
    {"Utf8BoxDrawingIsCp437", {"\xe2\x94\x80"}, {0x00C4}},
    // The PC glyphs of control codes are text (scan code 0); the control byte is the key.
    {"Utf8SectionSignIsTextNotCtrlU", {"\xc2\xa7", "\x15"}, {0x0015, 0x1615}},
    {"Utf8TriangleAndHouseAreText", {"\xe2\x96\xb2\xe2\x8c\x82"}, {0x001E, 0x007F}},
    {"EuroIsDropped", {"\xe2\x82\xac", "a"}, {0x1E61}},
    {"Utf8SplitAcrossReads", {"\xc3", "\xa4"}, {0x0084}},
    {"BrokenUtf8DoesNotEatNextKey", {"\xc3", "a"}, {0x1E61}},
    {"StrayContinuationDropped", {"\xa4z"}, {0x2C7A}},
    {"GarbageCsiYieldsNothing", {CSI + "99;42z", "q"}, {0x1071}},
    {"CsiBrokenByControlKeepsTheKey", {CSI + "1;5\r"}, {kbEnter}},
    {"CsiBrokenByEscStartsAnother", {CSI + "1;" + CSI + "B"}, {kbDown}},
    {"EndlessCsiDropped", {CSI + std::string(200, '1') + "~", "w"}, {0x1177}},
    {"SgrMouseReportDropped", {CSI + "<0;10;5M", "e"}, {0x1265}},
    {"X10MouseReportDropped", {CSI + "M !!", "e"}, {0x1265}},
    {"CutSequenceDroppedAtTimeout", {CSI + "1;", Timeout{}, "r"}, {0x1372}},
    {"EscTypedAheadOfRecognisedKey", {ESC, TerminalKeyPress{K::F1}}, {kbEsc, kbF1}},
};

// Empty because there is nothing to share: each row of kCases runs as a test of its own with its
// own decoder.
class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, Decodes) {
    EXPECT_EQ(decode(GetParam().script), GetParam().keys);
}

// The row's name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores only; otherwise googletest refuses to run.
INSTANTIATE_TEST_SUITE_P(KeyDecoder, KeyTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, BackspaceKeySendingCtrlHMakesItBackspace) {
    // Without this option 0x08 is the key Ctrl+H, 0x2308, as the CtrlHByDefault row expects. The
    // byte 0x7F means Backspace in both modes.
    TKeyDecoder decoder({.ctrlHIsBackspace = true});
    EXPECT_EQ(decode(decoder, {"\x08", "\x7f"}), (std::vector<uint16_t>{kbBack, kbBack}));
}

TEST(KeyDecoder, LatinOneInputWithoutUtf8) {
    // Each byte is now a whole character, so 0xE4 does not wait for continuation bytes. Three
    // bytes give two keys because the middle one has no cp437 form. The last key has scan code 0,
    // which keeps it apart from Ctrl+U, 0x1615.
    TKeyDecoder decoder({.utf8 = false});
    // 0xE4 is ä in ISO 8859-1, 0xA4 (currency sign) has no cp437 form, 0xA7 (section
    // sign) is 0x15 in cp437.
    EXPECT_EQ(decode(decoder, {"\xe4\xa4\xa7"}), (std::vector<uint16_t>{0x0084, 0x0015}));
}

// Goes through the three kinds of unfinished input in turn on one decoder: an open sequence, a
// lone ESC and a partly received UTF-8 character.
TEST(KeyDecoder, PendingUntilSequenceCompleteOrTimedOut) {
    TKeyDecoder decoder;
    EXPECT_FALSE(decoder.pending());
    decoder.feed(CSI + "1;5");
    EXPECT_TRUE(decoder.pending());
    decoder.feed('R');
    // The finished Ctrl+F3 has not been fetched with next(), yet nothing is pending: pending()
    // speaks of incomplete input, not of keys waiting in the queue.
    EXPECT_FALSE(decoder.pending());
    decoder.feed(ESC);
    EXPECT_TRUE(decoder.pending());
    decoder.escTimeout();
    EXPECT_FALSE(decoder.pending());
    // Two of the three bytes of a box-drawing character, so one more is still to come.
    decoder.feed("\xe2\x94");
    EXPECT_TRUE(decoder.pending());
}

TEST(KeyDecoder, TerminfoNamesOfModifiedEditingKeys) {
    struct Case {
        const char* name;
        std::optional<TerminalKeyPress> press;
    };
    // The digit at the end is 1 plus the modifier bits, with Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl
    // alone and 8 is 1 + 1 + 2 + 4, all three. The names without a result have an unknown stem, no
    // digit, or a digit above 8.
    const Case cases[] = {
        {"kLFT5", TerminalKeyPress{K::Left, kModCtrl}},
        {"kRIT5", TerminalKeyPress{K::Right, kModCtrl}},
        {"kDC5", TerminalKeyPress{K::Del, kModCtrl}},
        {"kHOM3", TerminalKeyPress{K::Home, kModAlt}},
        {"kNXT2", TerminalKeyPress{K::PgDn, kModShift}},
        {"kUP8", TerminalKeyPress{K::Up, kModShift | kModAlt | kModCtrl}},
        {"kFOO5", std::nullopt},
        {"kLFT", std::nullopt},
        {"kLFT9", std::nullopt},
        {"k", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminfoKey(c.name), c.press) << c.name;
}

// One decoder sees the whole gesture, and the order of the reports matters: it has to remember the
// held buttons and the last cell from one report to the next.
TEST(MouseDecoder, PressDragRelease) {
    TMouseDecoder mouse;
    TEvent e;
    ASSERT_TRUE(mouse.decode(TMouseDecoder::Report::press, {3, 4}, mbLeftButton, 1000, e));
    EXPECT_EQ(e.what, evMouseDown);
    EXPECT_EQ(e.mouse.where, (TPoint{3, 4}));
    EXPECT_EQ(e.mouse.buttons, mbLeftButton);
    EXPECT_FALSE(e.mouse.doubleClick);
    // The report itself names no button. The left button in the event comes from the press before
    // it.
    ASSERT_TRUE(mouse.decode(TMouseDecoder::Report::move, {5, 4}, 0, 1010, e));
    EXPECT_EQ(e.what, evMouseMove);
    EXPECT_EQ(e.mouse.buttons, mbLeftButton);
    // The same cell again is no movement.
    EXPECT_FALSE(mouse.decode(TMouseDecoder::Report::move, {5, 4}, 0, 1020, e));
    // The report names the button that went up, while the event lists the buttons still down,
    // hence 0. The place is the one in the release, not that of the last move.
    ASSERT_TRUE(mouse.decode(TMouseDecoder::Report::release, {6, 4}, mbLeftButton, 1030, e));
    EXPECT_EQ(e.what, evMouseUp);
    EXPECT_EQ(e.mouse.where, (TPoint{6, 4}));
    EXPECT_EQ(e.mouse.buttons, 0);
    // A release without its press is noise.
    EXPECT_FALSE(mouse.decode(TMouseDecoder::Report::release, {6, 4}, mbRightButton, 1040, e));
}

// The gap runs from the first press to the second press, not from the release in between.
TEST(MouseDecoder, DoubleClickNeedsSameButtonPlaceAndShortGap) {
    struct Case {
        TPoint second;
        uint8_t button;
        uint32_t gapMs;
        bool isDouble;
    };
    const Case cases[] = {
        {{2, 2}, mbLeftButton, 200, true},  {{2, 2}, mbLeftButton, 900, false},
        {{3, 2}, mbLeftButton, 100, false}, {{2, 2}, mbRightButton, 100, false},
        {{2, 2}, mbRightButton, 0, false},
    };
    for (const Case& c : cases) {
        TMouseDecoder mouse;
        TEvent e;
        // Near the wrap of the 32-bit clock.
        const uint32_t t0 = 0xFFFFFF00u;
        mouse.decode(TMouseDecoder::Report::press, {2, 2}, mbLeftButton, t0, e);
        mouse.decode(TMouseDecoder::Report::release, {2, 2}, mbLeftButton, t0 + 50, e);
        // The second press must give an event in every case; only its double-click flag may
        // differ.
        ASSERT_TRUE(
            mouse.decode(TMouseDecoder::Report::press, c.second, c.button, t0 + c.gapMs, e));
        EXPECT_EQ(e.mouse.doubleClick, c.isDouble)
            << c.second.x << " " << int(c.button) << " " << c.gapMs;
    }
}

TEST(MouseDecoder, ThirdQuickClickStartsAfresh) {
    TMouseDecoder mouse;
    TEvent e;
    std::vector<bool> doubles;
    // The presses are 100 ms apart, so time alone would make the last three all doubles. A double
    // click uses up both of its presses: the third starts a new pair and the fourth completes it.
    // Starting at time 0 also shows that a new decoder does not take its own initial state for an
    // earlier click.
    for (uint32_t t : {0u, 100u, 200u, 300u}) {
        mouse.decode(TMouseDecoder::Report::press, {1, 1}, mbLeftButton, t, e);
        doubles.push_back(e.mouse.doubleClick);
        mouse.decode(TMouseDecoder::Report::release, {1, 1}, mbLeftButton, t + 20, e);
    }
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false, true}));
}

// What a decoder hands out for bytes fed in pieces: keys as "k<hex>", pastes as
// "p[text]"; a Timeout step lets the ESC delay run out.
std::vector<std::string> decodeEvents(TKeyDecoder& decoder, const std::vector<Input>& script) {
    // Keys and pastes go into one list so that their order can be compared too.
    std::vector<std::string> out;
    for (const Input& step : script) {
        feedStep(decoder, step);
        TEvent e;
        while (decoder.next(e)) {
            if (e.what == evPaste) {
                out.push_back("p[" + e.paste.text + "]");
            } else {
                // "k", four hex digits and the closing zero take 6 bytes, so a 16-bit key code
                // fits.
                char hex[8];
                std::snprintf(hex, sizeof hex, "k%04x", e.keyDown.keyCode);
                out.emplace_back(hex);
            }
        }
    }
    return out;
}

TEST(KeyDecoder, BracketedPasteIsTextWithoutControlCharacters) {
    const std::string start = CSI + "200~", end = CSI + "201~";
    struct Case {
        const char* name;
        std::vector<Input> script;
        std::vector<std::string> events;
    };
    // A paste comes out as one event when its end marker arrives, or at the timeout if the marker
    // never comes. When an end marker breaks off, only its ESC is lost: CSI + "20b" leaves "[20b"
    // in the text. Some literals are cut before an "e" because the compiler would read that letter
    // as a further digit of the hex escape.
    const std::vector<Case> cases = {
        {"LineEndsAndTabsAreDropped", {start + "is\rok\n\tx" + end}, {"p[isokx]"}},
        {"Utf8BecomesCodePage437",
         {start +
          "Gr\xC3\xBC\xC3\x9F"
          "e" +
          end},
         {"p[Gr\x81\xE1"
          "e]"}},
        {"EndMarkerSplitAcrossReads", {start + "ab" + CSI + "2", "01~"}, {"p[ab]"}},
        {"AStartOfTheEndMarkerIsText", {start + "a" + CSI + "20b" + end}, {"p[a[20b]"}},
        {"EscInsideIsDropped", {start + "a" + ESC + ESC + "b" + end}, {"p[ab]"}},
        {"KeysRecognisedInsideAreDropped",
         {start + "a", TerminalKeyPress{K::Up}, "b" + end},
         {"p[ab]"}},
        {"KeysAfterThePasteAreKeysAgain", {start + "x" + end + "\r"}, {"p[x]", "k1c0d"}},
        {"EmptyPasteGivesNothing", {start + "\r\n" + end}, {}},
        {"LostEndMarkerEndsThePasteAtTheTimeout",
         {start + "ab", Timeout{}, "\r"},
         {"p[ab]", "k1c0d"}},
        {"AnEndMarkerAloneIsNoKey", {end + "a"}, {"k1e61"}},
    };
    for (const Case& c : cases) {
        TKeyDecoder decoder;
        EXPECT_EQ(decodeEvents(decoder, c.script), c.events) << c.name;
        // Every script must leave the decoder at rest, also the one whose end marker was lost.
        EXPECT_FALSE(decoder.pending()) << c.name;
    }
}

TEST(KeyDecoder, PasteIsLimitedInSize) {
    TKeyDecoder decoder;
    // Well above the limit: 65536 characters are kept and the other 134464 vanish. The single
    // event shows that the surplus becomes neither a second paste nor keys.
    const std::string text(200000, 'a');
    const std::vector<std::string> events =
        decodeEvents(decoder, {CSI + "200~" + text + CSI + "201~"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "p[" + std::string(65536, 'a') + "]");
}

TEST(KeyDecoder, LoneEscHasWaitedTheDelayAlreadySequencesAndPastesWaitOn) {
    struct Case {
        const char* name;
        std::string bytes;
        int escDelayMs;
        int wait;
    };
    // An open paste waits for the larger of 500 ms and the ESC delay: 25 gives 500, while 1500
    // stays 1500. Other unfinished input waits exactly the delay, and a lone ESC does not wait at
    // all.
    const std::vector<Case> cases = {
        {"LoneEsc", ESC, 1500, 0},
        {"SecondEsc", ESC + ESC, 1500, 0},
        {"SequenceBegun", CSI + "1;", 1500, 1500},
        {"SingleShiftBegun", ESC + "O", 25, 25},
        {"Utf8CharacterBegun", "\xC3", 25, 25},
        {"PasteOpenWaitsLonger", CSI + "200~ab", 25, 500},
        {"PasteOpenWithALongDelay", CSI + "200~ab", 1500, 1500},
    };
    for (const Case& c : cases) {
        TKeyDecoder decoder;
        decoder.feed(c.bytes);
        ASSERT_TRUE(decoder.pending()) << c.name;
        EXPECT_EQ(decoder.waitMs(c.escDelayMs), c.wait) << c.name;
    }
}

TEST(MouseDecoder, WheelNotchesCarryTheirDirectionAndTheHeldButtons) {
    TMouseDecoder mouse;
    TEvent e;
    // No button has been pressed yet, so the event carries none. The press that follows changes
    // that for the second notch, although its report again passes 0.
    ASSERT_TRUE(mouse.decode(TMouseDecoder::Report::wheelDown, {7, 8}, 0, 1000, e));
    EXPECT_EQ(e.what, evMouseWheel);
    EXPECT_EQ(e.mouse.where, (TPoint{7, 8}));
    EXPECT_EQ(e.mouse.wheel, mwDown);
    EXPECT_EQ(e.mouse.buttons, 0);
    ASSERT_TRUE(mouse.decode(TMouseDecoder::Report::press, {7, 8}, mbLeftButton, 1010, e));
    // The same place again: a notch is never a movement to drop.
    ASSERT_TRUE(mouse.decode(TMouseDecoder::Report::wheelUp, {7, 8}, 0, 1020, e));
    EXPECT_EQ(e.what, evMouseWheel);
    EXPECT_EQ(e.mouse.wheel, mwUp);
    EXPECT_EQ(e.mouse.buttons, mbLeftButton);
}

}  // namespace
}  // namespace tv
