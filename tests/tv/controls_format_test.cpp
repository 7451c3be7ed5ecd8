// Parameter substitution of message texts and hotkey letters of titles.

#include <gtest/gtest.h>

#include "tv/controls/format.h"

namespace tv {
namespace {

// Feeds format strings and titles to two text helpers, formatStr and hotKey, and compares what
// they return. No screen or dialog is needed, since both work on their arguments alone.
TEST(FormatStr, SubstitutesParametersInOrder) {
    struct Case {
        const char* format;
        std::vector<TFormatParam> params;
        const char* expected;
    };
    // Width is a minimum, so 12345 in "%2d" stays whole. Zero padding goes after the sign, which
    // counts towards the width: -7 in "%04d" becomes "-007". A missing parameter yields nothing,
    // an unknown letter is copied as it stands, and the parameter's own type decides how it
    // prints.
    const std::vector<Case> cases = {
        {"plain text", {}, "plain text"},
        {"File %s not found", {std::string("LOG.TXT")}, "File LOG.TXT not found"},
        {"%d of %d", {int32_t(3), int32_t(17)}, "3 of 17"},
        {"%s:%d", {std::string("node"), int32_t(-4)}, "node:-4"},
        {"[%3d]", {int32_t(7)}, "[  7]"},
        {"[%03d]", {int32_t(7)}, "[007]"},
        {"[%04d]", {int32_t(-7)}, "[-007]"},
        {"[%-6s]", {std::string("ab")}, "[ab    ]"},
        {"[%6s]", {std::string("ab")}, "[    ab]"},
        {"[%2d]", {int32_t(12345)}, "[12345]"},
        {"100%%", {}, "100%"},
        {"%d%% done", {int32_t(50)}, "50% done"},
        {"%s and %s", {std::string("one")}, "one and "},
        {"%x stays", {int32_t(1)}, "%x stays"},
        {"ends with %", {}, "ends with %"},
        {"%d", {std::string("text")}, "text"},
        {"%s", {int32_t(42)}, "42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatStr(c.format, c.params), c.expected) << c.format;
}

TEST(HotKey, IsTheUpperCaseLetterAfterTheFirstTilde) {
    EXPECT_EQ(hotKey("~O~K"), 'O');
    EXPECT_EQ(hotKey("Can~c~el"), 'C');
    EXPECT_EQ(hotKey("~1~ first"), '1');
    EXPECT_EQ(hotKey("no hotkey"), 0);
    // A tilde with nothing after it must give 0, not a read past the end.
    EXPECT_EQ(hotKey("trailing~"), 0);
}

}  // namespace
}  // namespace tv
