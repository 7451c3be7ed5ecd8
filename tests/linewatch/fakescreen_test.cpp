// The fake node's screen image and its file.

#include "linewatch/fakescreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/temp_dir.h"

namespace linewatch {
namespace {

// A cell is two bytes, the character and then its attribute, stored row by row. Column 2 of row 0
// is therefore byte 4.
uint8_t charAt(const ScreenImage& image, int column, int row) {
    return image[static_cast<size_t>(row * kScreenColumns + column) * 2];
}

// First and last non-blank column of a row, or {-1, -1} for a blank row.
std::pair<int, int> inkExtent(const ScreenImage& image, int row) {
    // Only the characters are looked at, so a space counts as blank whatever its attribute. first
    // is set once and last moves on with each non-blank cell.
    int first = -1, last = -1;
    for (int c = 0; c < kScreenColumns; ++c) {
        if (charAt(image, c, row) == ' ') continue;
        if (first < 0) first = c;
        last = c;
    }
    return {first, last};
}

TEST(FakeNodeScreen, LayoutOfTheImage) {
    const ScreenImage image = fakeNodeScreenImage();
    ASSERT_EQ(image.size(), 1716u);
    // The odd bytes are the attributes. 0x0F is bright white on black in PC text mode, and blank
    // cells must have it too.
    for (size_t i = 1; i < image.size(); i += 2)
        ASSERT_EQ(image[i], 0x0F) << "cell " << i / 2;

    for (int row : {0, 1, 9, 10})
        EXPECT_EQ(inkExtent(image, row).first, -1) << "row " << row;

    // The single-line box-drawing characters of code page 437, and the space between the strokes.
    const std::set<uint8_t> boxChars = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9,
                                        0xC3, 0xB4, 0xC2, 0xC1, 0xC5, ' '};
    // Both start outside the row, so the first row with ink replaces them.
    int left = kScreenColumns, right = -1;
    for (int row = 2; row <= 7; ++row) {
        const auto [first, last] = inkExtent(image, row);
        EXPECT_GE(first, 0) << "row " << row << " is blank";
        for (int c = 0; c < kScreenColumns; ++c)
            EXPECT_TRUE(boxChars.count(charAt(image, c, row))) << "row " << row << " col " << c;
        // A blank row gives -1, which would wrongly become the leftmost column. For right the -1
        // does no harm, since max() drops it.
        if (first >= 0) left = std::min(left, first);
        right = std::max(right, last);
    }
    // Centred: the margins differ by at most one column.
    EXPECT_LE(std::abs(left - (kScreenColumns - 1 - right)), 1);
    // Large letters: the name spans most of the row.
    EXPECT_GE(right - left + 1, 7 * 5);

    std::string banner;
    for (int c = 0; c < kScreenColumns; ++c)
        banner += static_cast<char>(charAt(image, c, 8));
    const auto [first, last] = inkExtent(image, 8);
    // The name must be the first thing in the row. If it is missing, find() returns npos and the
    // comparison fails.
    EXPECT_EQ(banner.find("LOGLENS"), static_cast<size_t>(first));
    EXPECT_LE(std::abs(first - (kScreenColumns - 1 - last)), 1);
}

TEST(FakeNodeScreen, FileIsWrittenWholeAndDeleted) {
    TempDir dir;
    dir.write("MCMAIL3.SCR", std::string(4000, 'x'));  // a longer old file is truncated
    ASSERT_TRUE(writeFakeNodeScreen(dir.path(), 3, nullptr));
    const ScreenImage image = fakeNodeScreenImage();
    EXPECT_EQ(TempDir::read(dir / "MCMAIL3.SCR"),
              std::string(reinterpret_cast<const char*>(image.data()), image.size()));

    // The number goes into the name without padding, so it may have two digits. This second file
    // also shows that the delete below takes only the file of its own number.
    ASSERT_TRUE(writeFakeNodeScreen(dir.path(), 10, nullptr));
    EXPECT_TRUE(std::filesystem::exists(dir / "MCMAIL10.SCR"));

    deleteFakeNodeScreen(dir.path(), 3, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "MCMAIL3.SCR"));
    EXPECT_TRUE(std::filesystem::exists(dir / "MCMAIL10.SCR"));
    deleteFakeNodeScreen(dir.path(), 3, nullptr);  // already gone: nothing happens
}

TEST(FakeNodeScreen, NoFakeNodeOrNoDirectoryWritesNothing) {
    TempDir dir;
    EXPECT_FALSE(writeFakeNodeScreen(dir.path(), 0, nullptr));
    // The missing directory must not be created either, which the check for an empty parent
    // covers.
    EXPECT_FALSE(writeFakeNodeScreen(dir / "missing/", 2, nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(FakeNodeScreen, DeleteFindsTheFileInAnyCase) {
    TempDir dir;
    // Lower case, although the writer uses upper case: the delete has to look the name up in the
    // directory and not just build it.
    dir.write("mcmail4.scr", "old");
    deleteFakeNodeScreen(dir.path(), 4, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace linewatch
