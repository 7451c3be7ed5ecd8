// Names from the nodelist in name case.

#include <gtest/gtest.h>

#include "nodelist/namecase.h"

namespace nodelist {
namespace {

TEST(NameCase, LowersAllAndRaisesTheStartOfEachBlankSeparatedWord) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"JOHN O'NEIL", "John O'neil"},  // an apostrophe starts no word
        {"ANNE-MARIE  SMITH", "Anne-marie  Smith"},
        {"", ""},
        {" LEADING BLANK", " Leading Blank"},
        {"bbs 2000", "Bbs 2000"},
        // The umlauts Ae, Oe, Ue become lower case; at a word's start they stay so.
        {"M\x9ALLER \x8E\x99", "M\x81ller \x84\x94"},
        {"\x9A"
         "BER",
         "\x81"
         "ber"},
        // Other letters above 127 are left as they are.
        {"\x90T\x90", "\x90t\x90"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameCase(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace nodelist
