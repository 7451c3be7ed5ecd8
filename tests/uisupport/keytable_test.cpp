// A window's key table as its status line, its help text and its part of the manual.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/core/constants.h"
#include "tv/core/keys.h"
#include "uisupport/keytable.h"
#include "uisupport/manualkeys.h"

namespace uisupport {
namespace {

using namespace tv;

// Turns tables of keys into three things and compares each with its expected form: status line
// items, wrapped help text and groff source for the manual. The sample page below feeds the first
// two tests and mixes keys with and without a label, key code or short form. The manual tests
// build small pages of their own, first for the rendering of single keys, then for splicing them
// into marked blocks of an existing manual.
HelpPage samplePage() {
    return {7,
            7,
            "Sample",
            "What the sample window shows.",
            {
                {"Ctrl+S", "Scans.", "Scan", ctrlKeyOf('S'), 0, "^S"},
                helpKey(),
                {"Up, Down", "Move."},
                {"Esc, right click", "Closes it.", "Close", kbEsc},
                exitKey(false),
            },
            "SAMPLE.DAT in the sample directory."};
}

TEST(KeyTable, StatusDefShowsTheLabelledKeysAndBindsTheCommandsOfTheOthers) {
    const TStatusDef def = statusDef(samplePage());
    EXPECT_EQ(def.min, 7);
    EXPECT_EQ(def.max, 7);
    struct Item {
        std::string text;
        uint16_t keyCode;
        uint16_t command;
        bool keep;
    };
    // Five keys give four items. Up, Down has no label and no key code, so it yields none; Alt+X
    // has no label either but carries a command, so it stays with an empty text. ^S is the short
    // form given for Ctrl+S.
    const std::vector<Item> expected = {
        {"~^S~ Scan", ctrlKeyOf('S'), 0, false},
        {"~F1~ Help", kbF1, cmHelp, true},
        {"~Esc, right click~ Close", kbEsc, 0, false},
        {"", kbAltX, cmQuit, false},  // bound, not shown
    };
    ASSERT_EQ(def.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(def.items[i].text, expected[i].text) << i;
        EXPECT_EQ(def.items[i].keyCode, expected[i].keyCode) << i;
        EXPECT_EQ(def.items[i].command, expected[i].command) << i;
        EXPECT_EQ(def.items[i].keep, expected[i].keep) << i;
    }
}

TEST(KeyTable, HelpLinesPutTheDescriptionsBesideTheKeysOrBelowThemWhenNarrow) {
    struct Case {
        int width;
        std::vector<std::string> lines;
    };
    // The key column is as wide as the longest key, "Esc, right click" with 16 characters, plus 2
    // blanks. Width 60 leaves 42 for the text. Width 30 would leave 12, so there the text goes
    // below the key, indented by 2 and wrapped at 28.
    const std::vector<Case> cases = {
        {60,
         {"What the sample window shows.", "", "Ctrl+S            Scans.",
          "F1                Shows the help of the window or dialog in",
          "                  front: what it shows, its keys and mouse",
          "                  actions, and where its data comes from.", "Up, Down          Move.",
          "Esc, right click  Closes it.",
          "Alt+X             Ends the program from anywhere: what is",
          "                  open closes (an action under way is",
          "                  cancelled as Esc cancels it), then the",
          "                  program shuts down as always.", "",
          "Data: SAMPLE.DAT in the sample directory.", "",
          "Every window, key and file: the manual page, man loglens."}},
        // Too narrow for a column of keys: each key on its row, the text indented below.
        {30,
         {"What the sample window shows.",
          "",
          "Ctrl+S",
          "  Scans.",
          "F1",
          "  Shows the help of the window",
          "  or dialog in front: what it",
          "  shows, its keys and mouse",
          "  actions, and where its data",
          "  comes from.",
          "Up, Down",
          "  Move.",
          "Esc, right click",
          "  Closes it.",
          "Alt+X",
          "  Ends the program from",
          "  anywhere: what is open",
          "  closes (an action under way",
          "  is cancelled as Esc cancels",
          "  it), then the program shuts",
          "  down as always.",
          "",
          "Data: SAMPLE.DAT in the sample",
          "directory.",
          "",
          "Every window, key and file:",
          "the manual page, man loglens."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpLines(samplePage(), c.width), c.lines) << c.width;
}

TEST(ManualKeys, RendersKeysInBoldAndTextAsGroffReadsIt) {
    struct Case {
        const char* what;
        KeyAction key;
        std::string groff;
    };
    // A key with a blank is quoted so that .BR takes it as one argument. A full stop breaks the
    // line before Then, but not before the opening quote or the small letter of goes. \& keeps
    // groff from reading a leading dot as a request, and \e prints a backslash. The 40 a and 40 b
    // make 81 characters with their blank, too long for one line.
    const std::vector<Case> cases = {
        {"one key", {"F2", "Saves."}, ".TP\n.B F2\nSaves.\n"},
        {"several keys, one with a blank",
         {"Esc, right click", "Closes."},
         ".TP\n.BR Esc \", \" \"right click\"\nCloses.\n"},
        {"a sentence a line, quotes typographic",
         {"Ctrl+L", "Finds it. \"Not found.\" says so. Then back."},
         ".TP\n.B Ctrl+L\nFinds it. \\(lqNot found.\\(rq says so.\nThen back.\n"},
        {"a line that would begin with a dot, a backslash",
         {"Enter", ".. goes back, C:\\RA too."},
         ".TP\n.B Enter\n\\&.. goes back, C:\\eRA too.\n"},
        {"a long sentence wrapped at a blank",
         {"X", std::string(40, 'a') + " " + std::string(40, 'b') + " c."},
         ".TP\n.B X\n" + std::string(40, 'a') + "\n" + std::string(40, 'b') + " c.\n"},
    };
    for (const Case& c : cases) {
        // Only the keys are set: title, text and data have no part in this output.
        HelpPage page;
        page.keys = {c.key};
        EXPECT_EQ(manualKeys(page), c.groff) << c.what;
    }
}

TEST(ManualKeys, SpliceRendersEachMarkedBlockAndNamesWhatDoesNotMatch) {
    HelpPage one;
    one.title = "One";
    one.keys = {{"F2", "Saves."}};
    HelpPage two;
    two.title = "Two words";
    two.keys = {{"Esc", "Closes."}};
    // Both markers are groff comments, so they do not show in the formatted manual. What lies
    // between them is replaced, old text or nothing at all; the prose outside stays.
    const std::string marked =
        ".SS One\n.\\\" keys: One\nold text\n.\\\" end of keys\n.PP\nprose\n"
        ".\\\" keys: Two words\n.\\\" end of keys\n";
    const std::string rendered =
        ".SS One\n.\\\" keys: One\n.TP\n.B F2\nSaves.\n.\\\" end of keys\n.PP\nprose\n"
        ".\\\" keys: Two words\n.TP\n.B Esc\nCloses.\n.\\\" end of keys\n";
    struct Case {
        const char* what;
        std::string manual;
        std::vector<HelpPage> pages;
        std::string result;
        std::string error;
    };
    // A mismatch in either direction is an error: a block no page answers to, or a page with no
    // block. The result is then empty and the message gives the title. The second case shows that
    // a further run changes nothing.
    const std::vector<Case> cases = {
        {"blocks rendered anew", marked, {one, two}, rendered, ""},
        {"rendered already: unchanged", rendered, {one, two}, rendered, ""},
        {"a block without a page", marked, {one}, "", "no window has the keys \"Two words\""},
        {"a page without a block",
         ".\\\" keys: One\n.\\\" end of keys\n",
         {one, two},
         "",
         "the manual lacks the keys of \"Two words\""},
        {"a block without its end",
         ".\\\" keys: One\n.TP\n",
         {one},
         "",
         "the keys of \"One\" have no end"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so the good cases also prove that success empties the error text.
        std::string error = "not set";
        EXPECT_EQ(spliceManualKeys(c.manual, c.pages, error), c.result) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace uisupport
