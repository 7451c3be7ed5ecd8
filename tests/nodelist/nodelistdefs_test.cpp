// Which nodelist serves which zone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist/nodelistdefs.h"

namespace {

TEST(NodelistDefs, TheFirstLineListingTheZoneWins) {
    const nodelist::NodelistDefs defs({
        "DummyNet NL12 12 20",
        "DummyNet  \tNODELIST\t1  2 3 ",
        "DummyNet OTHER 2 4",
        "DummyNet NODELIST2024 5",
        "DummyNet LONELY",
        "DummyNet 7",
    });
    struct Case {
        uint16_t zone;
        const char* base;
    };
    // Zone 2 must give NODELIST: the first line holds 12 and 20 but not 2 itself, and the OTHER
    // line comes later. Zone 7 gives nothing because the 7 in the last line stands where the base
    // name belongs, which leaves that line without a zone.
    const Case cases[] = {
        {1, "NODELIST"}, {2, "NODELIST"},     {3, "NODELIST"}, {4, "OTHER"}, {12, "NL12"},
        {20, "NL12"},    {5, "NODELIST2024"}, {0, ""},         {7, ""},      {21, ""},
        {32, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defs.V7NodelistBase(c.zone), c.base) << c.zone;
}

TEST(NodelistDefs, ZonesAreTheRestBetweenBlanks) {
    nodelist::NodelistDefs defs;
    EXPECT_FALSE(defs.configured());
    defs.AddNodelistDef("DummyNet\tWORLD\t1\t2");
    defs.AddNodelistDef("DummyNet ONEWORD");
    EXPECT_TRUE(defs.configured());
    ASSERT_EQ(defs.defs().size(), 1u);  // one word serves no zone
    EXPECT_EQ(defs.defs()[0].BaseName, "WORLD");
    // Tabs have become single blanks, with one on either side of each zone.
    EXPECT_EQ(defs.defs()[0].Zones, " 1 2 ");
}

}  // namespace
