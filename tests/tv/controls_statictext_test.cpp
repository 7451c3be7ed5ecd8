// Word wrap and centring of static text, and its drawing.

#include <gtest/gtest.h>

#include "tv/backends/memorybackend.h"
#include "tv/controls/label.h"
#include "tv/controls/statictext.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"

namespace tv {
namespace {

// A \x03 at the start of a line centres it up to the next line break, including the lines that
// wrapping makes of it. The indent is half the free room, rounded down: width 7 with two letters
// gives (7 - 2) / 2 = 2.
TEST(WrapStaticText, BreaksAtWordsLineEndsAndCentresMarkedLines) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> expected;
    };
    // The literals are split after \x03 because a hex escape takes in every hex digit that
    // follows; written in one piece, the a, b and c of the text would become part of the escape.
    const std::vector<Case> cases = {
        {"empty", "", 10, {}},
        {"fits", "short", 10, {"short"}},
        {"exact width", "abcde fghij", 5, {"abcde", "fghij"}},
        {"wraps at the last fitting word", "the quick brown fox", 10, {"the quick", "brown fox"}},
        {"blanks at the break vanish", "one    two", 5, {"one", "two"}},
        {"long word is cut", "abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"leading blanks then long word", "   abcdefgh", 5, {"   ab", "cdefg", "h"}},
        {"CR breaks", "one\rtwo", 10, {"one", "two"}},
        {"LF breaks", "one\ntwo", 10, {"one", "two"}},
        {"CR LF is one break", "one\r\ntwo", 10, {"one", "two"}},
        {"empty lines stay", "a\r\rb", 10, {"a", "", "b"}},
        {"trailing break adds no line", "a\r", 10, {"a"}},
        {"centred",
         "\x03"
         "abc",
         9,
         {"   abc"}},
        {"centred odd room",
         "\x03"
         "ab",
         7,
         {"  ab"}},
        {"centring lasts through wrapped lines",
         "\x03"
         "aaaa bb\rleft",
         6,
         {" aaaa", "  bb", "left"}},
        {"trailing blanks count in centring",
         "\x03"
         "ab  \r\x03"
         "abcd",
         8,
         {"  ab  ", "  abcd"}},
        {"centring ends at the line break",
         "\x03"
         "mid\rplain",
         9,
         {"   mid", "plain"}},
        {"zero width", "text", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapStaticText(c.text, c.width), c.expected) << c.name;
}

TEST(StaticText, DrawsTheWrappedLinesInItsColour) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "T");
    // The area is ten cells wide and three rows high, just enough for the three lines the text
    // wraps into.
    auto* text = dialog->insert(std::make_unique<TStaticText>(TRect(2, 2, 12, 5),
                                                              "\x03"
                                                              "Hello\rworld wide web"));
    program.deskTop()->insert(std::move(dialog));
    program.flushScreen();
    const TPoint at = text->makeGlobal({0, 0});
    // Hello is indented by (10 - 5) / 2 = 2 and the rest of the row is filled with blanks. The
    // second line fills its ten cells exactly and pushes the last word to the third row.
    EXPECT_EQ(backend.row(at.y).substr(at.x, 10), "  Hello   ");
    EXPECT_EQ(backend.row(at.y + 1).substr(at.x, 10), "world wide");
    EXPECT_EQ(backend.row(at.y + 2).substr(at.x, 10), "web       ");
    // This cell is part of the indent, so the check shows that the colour also covers blanks.
    EXPECT_EQ(backend.cell(at.x, at.y).attr, text->mapColor(1));
}

}  // namespace
}  // namespace tv
