// nodelistc's reading of a text nodelist and its checks of what the index can hold.

#include "textnodelist.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "nodelist/v7index.h"
#include "nodelist_fixture.h"
#include "v7writer.h"

namespace {

// The message of the exception the text is refused with, "" when it is taken.
std::string refusal(const std::string& text) {
    try {
        v7writer::buildNodelist(v7writer::parseTextNodelist(text));
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(TextNodelist, NumbersTheIndexCannotOrderAreRefusedNamingTheLine) {
    struct Case {
        const char* line;
        std::string message;
    };
    const Case cases[] = {
        {"Host,40000,Net,Berlin,Sysop,1,9600", "line 3: net 40000 is above 32767"},
        {"Region,32768,Region,Berlin,Sysop,1,9600", "line 3: net 32768 is above 32767"},
        {",33000,Box,Berlin,Sysop,1,9600", "line 3: node 33000 is above 32767"},
        {"Hub,65535,Hub,Berlin,Sysop,1,9600", "line 3: node 65535 is above 32767"},
        {"Pvt,70000,Box,Berlin,Sysop,1,9600", "line 3: node 70000 is above 32767"},
        {"Point,32768,Point,Berlin,Sysop,1,9600", "line 3: point 32768 is above 32767"},
        {"Zone,40000,Zone,Berlin,Sysop,1,9600", "line 3: zone 40000 is above 32767"},
    };
    for (const Case& c : cases) {
        const std::string text = "Zone,2,Europe,Bonn,Kurt,1,9600\r\n;a comment\r\n" +
                                 std::string(c.line) + "\r\n,1,Box,Bonn,Kurt,2,9600\r\n";
        EXPECT_EQ(refusal(text), c.message + ", which the index cannot order") << c.line;
    }
}

TEST(TextNodelist, NumbersUpTo32767AreWrittenSoThatTheyAreFound) {
    const std::string text =
        "Zone,2,Europe,Bonn,Kurt,1,9600\n"
        "Host,1,Net,Bonn,Kurt,1,9600\n"
        ",32767,Box,Bonn,Kurt,1,9600\n"
        "Host,32767,Net,Bonn,Kurt,1,9600\n"
        ",1,Box,Bonn,Kurt,1,9600\n"
        ",32767,Box,Bonn,Kurt,1,9600\n"
        "Point,32767,Point,Bonn,Kurt,1,9600\n";
    const auto list = v7writer::buildNodelist(v7writer::parseTextNodelist(text), {2, 8});
    const std::array<uint16_t, 4> addresses[] = {
        {2, 2, 0, 0},     {2, 1, 0, 0},         {2, 1, 32767, 0},        {2, 32767, 0, 0},
        {2, 32767, 1, 0}, {2, 32767, 32767, 0}, {2, 32767, 32767, 32767}};
    for (const auto& a : addresses) {
        nodelist::V7ByteBlocks blocks(list.index);
        EXPECT_GE(nodelist::V7SearchIndex(blocks, nodelist_test::key(a[0], a[1], a[2], a[3]),
                                          nodelist::V7CompareNodeKeys)
                      .offset,
                  0)
            << a[0] << ":" << a[1] << "/" << a[2] << "." << a[3];
    }
}

TEST(V7Writer, AnAddressGivenTwiceIsNamed) {
    EXPECT_EQ(refusal("Zone,2,Europe,Bonn,Kurt,1,9600\n"
                      "Host,240,Net,Dortmund,Sabine,1,9600\n"
                      ",5,Box,Dortmund,Sabine,1,9600\n"
                      ",5,Again,Dortmund,Sabine,1,9600\n"),
              "address 2:240/5.0 given twice");
}

}  // namespace
