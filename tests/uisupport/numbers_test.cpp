/*
 * Checks text to 32-bit integer, the way back, and a bit test, each from a table of inputs and
 * results. StrToInt gives 0 for text it rejects, so its result alone cannot tell "0" from bad
 * input. What IntToStr writes is fed to StrToInt again, so the two must agree over the whole
 * range.
 */
#include "uisupport/numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(StrToInt, ReadsDecimalAndHexOrGivesZero) {
    struct Case {
        std::string text;
        int32_t value;
    };
    // Blanks may lead but not follow. Decimal must fit the signed range, while hex may fill all 32
    // bits: $FFFFFFFF is -1, $100000000 needs a 33rd bit and gives 0. Leading zeros do not count
    // towards that limit.
    const Case cases[] = {
        {"12abc", 0},
        {"", 0},
        {"12345678901", 0},
        {" -5", -5},
        {"$1F", 31},
        {"$1f", 31},
        {"$aBcD", 0xABCD},
        {"42", 42},
        {"+42", 42},
        {"  \t 7", 7},
        {"007", 7},
        {"-0", 0},
        {"+", 0},
        {"-", 0},
        {"$", 0},
        {"-$", 0},
        {" ", 0},
        {"$G", 0},
        {"1 2", 0},
        {"12 ", 0},
        {"12.5", 0},
        {"1e3", 0},
        {"--1", 0},
        {"+-1", 0},
        {"- 1", 0},
        {"x12", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", INT32_MIN},
        {"-2147483649", 0},
        {"+2147483648", 0},
        {"99999999999999999999999", 0},
        {"$7FFFFFFF", INT32_MAX},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$0000000001", 1},
        {"$100000000", 0},
        {"-$10", -16},
        {"$1F ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uisupport::StrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntToStr, WritesPlainDecimal) {
    struct Case {
        int32_t value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {-5, "-5"},
                          {1000, "1000"},
                          {INT32_MAX, "2147483647"},
                          {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(uisupport::IntToStr(c.value), c.text);
        EXPECT_EQ(uisupport::StrToInt(uisupport::IntToStr(c.value)), c.value);
    }
}

TEST(IsBitSet, CountsBitsFromOne) {
    struct Case {
        uint8_t value;
        int bit;
        bool set;
    };
    // 0x0A is 1010 in binary, so bits 2 and 4 are set. Bits 0 and 9 lie outside 1-8 and give false
    // even for 0xFF.
    const Case cases[] = {{0x01, 1, true},  {0x01, 2, false}, {0x80, 8, true},
                          {0x80, 7, false}, {0x0A, 2, true},  {0x0A, 4, true},
                          {0x0A, 3, false}, {0xFF, 0, false}, {0xFF, 9, false}};
    for (const auto& c : cases) {
        // int() makes the message print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(uisupport::IsBitSet(c.value, c.bit), c.set) << int(c.value) << " bit " << c.bit;
    }
}

}  // namespace
