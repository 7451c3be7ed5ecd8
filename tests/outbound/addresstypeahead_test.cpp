// Type-ahead in a directory list: how typed keys build the text, and which entry
// a text finds.

#include "outbound/addresstypeahead.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "outbound/address.h"
#include "support/temp_dir.h"

namespace outbound {
namespace {

TEST(AddressTypeAhead, KeysWithinASecondBuildOneTextAndALongerPauseStartsAnother) {
    struct Step {
        char key;
        int32_t ms;
        const char* text;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // A gap of exactly 1000 ms still continues the text (400 to 1400), 1001 ms starts a new one
    // (10 to 1011). When the counter wraps from its maximum to its minimum the gap is still
    // counted correctly, 21 ms here. A time earlier than the last one starts a new text.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"one text", {{'2', 0, "2"}, {':', 400, "2:"}, {'1', 1400, "2:1"}, {'/', 1401, "2:1/"}}},
        {"pause", {{'2', 0, "2"}, {':', 10, "2:"}, {'3', 1011, "3"}, {'.', 1500, "3."}}},
        {"counter wraps", {{'2', kMax - 10, "2"}, {'1', kMin + 10, "21"}}},
        {"count before the last", {{'2', 5000, "2"}, {'3', 4999, "3"}}},
    };
    for (const auto& [name, steps] : cases) {
        AddressTypeAhead typed;
        for (const Step& s : steps)
            EXPECT_EQ(typed.type(s.key, s.ms), s.text) << name << " at " << s.ms;
    }
    AddressTypeAhead typed;
    // Only 1 ms passes between the two keys, so it is clear that drops the 2 and not the pause.
    typed.type('2', 0);
    typed.clear();
    EXPECT_EQ(typed.type('1', 1), "1");
}

TEST(AddressTypeAhead, OnlyDigitsColonSlashAndDotAreAddressCharacters) {
    for (const char c : std::string("0123456789:/."))
        EXPECT_TRUE(isAddressChar(c)) << c;
    for (const char c : std::string(" -,;a@Z\x1b\x7f"))
        EXPECT_FALSE(isAddressChar(c)) << c;
}

TEST(AddressTypeAhead, FindsTheFirstEntryWhoseAddressTextBeginsWithThePrefix) {
    TempDir tmp;
    // The six files take the indexes 1 to 6, since the list has another entry in front of them.
    // The names are hexadecimal, so 0014 is node 20, 000c is net 12 and 0078 is net 120.
    for (const char* name :
         {"OUT/00010002.OUT", "OUT/00010002.FLO", "OUT/00010014.OUT", "OUT/000c0001.OUT",
          "OUT/00780005.OUT", "OUT/00010002.PNT/00000003.OUT"})
        tmp.write(name, "");
    const auto list = TOutboundDir::Open({tmp / "OUT", 2}, tmp / "OUT", {});
    ASSERT_TRUE(list);
    struct Case {
        const char* prefix;
        std::optional<size_t> index;
        const char* address;  // of the entry found
    };
    // "2:1/2" stops at the first of the entries that fit, and the added dot or 0 tells node 2 from
    // node 20. The text must fit from the start, so "." finds nothing although it occurs in the
    // addresses.
    const Case cases[] = {
        {"2", 1, "2:1/2.0"},       {"2:1/2", 1, "2:1/2.0"},        {"2:1/2.", 1, "2:1/2.0"},
        {"2:1/2.3", 3, "2:1/2.3"}, {"2:1/20", 4, "2:1/20.0"},      {"2:12", 5, "2:12/1.0"},
        {"2:120", 6, "2:120/5.0"}, {"2:120/5.0", 6, "2:120/5.0"},  {"0", std::nullopt, ""},
        {"3", std::nullopt, ""},   {"2:1/2.30", std::nullopt, ""}, {".", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<size_t> found = firstAddressStartingWith(*list, c.prefix);
        EXPECT_EQ(found, c.index) << c.prefix;
        if (found) {
            EXPECT_EQ(AddressText(list->at(*found).Address), c.address) << c.prefix;
        }
    }
}

}  // namespace
}  // namespace outbound
