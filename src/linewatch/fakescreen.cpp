/*
 * Draws a whole screen image in memory and keeps it on disk under the fake node's line number.
 * fakeNodeScreenImage first gives each cell a blank and its attribute, then sets letters and
 * banner through put, which changes characters only, so the blanking must come first. Writing and
 * deleting build the path alike, so both need the same directory, line and drive map to mean the
 * same file.
 */
#include "linewatch/fakescreen.h"

#include <string>
#include <string_view>

#include "linewatch/sitepath.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"
#include "version/version.h"

namespace linewatch {

namespace {

constexpr uint8_t kAttribute = 0x0F;  // bright white on black
constexpr int kLetterTop = 2;
constexpr int kLetterRows = 6;
constexpr int kBannerRow = 8;
constexpr int kLetterGap = 2;

// The letters, drawn in the layout of the numeric keypad: 7 8 9 are the top
// corners and tee, 4 5 6 the side tees and cross, 1 2 3 the bottom corners and tee.
struct Letter {
    // The rows of one letter must be equally long: rows[0] alone gives the width used to centre
    // the name and to place the next letter.
    std::array<std::string_view, kLetterRows> rows;
};
constexpr Letter kL{{"|      ", "|      ", "|      ", "|      ", "|      ", "1------"}};
constexpr Letter kO{{"7-----9", "|     |", "|     |", "|     |", "|     |", "1-----3"}};
constexpr Letter kG{{"7------", "|      ", "|      ", "|   --9", "|     |", "1-----3"}};
constexpr Letter kE{{"7------", "|      ", "4----  ", "|      ", "|      ", "1------"}};
constexpr Letter kN{{"79     |", "|19    |", "| 19   |", "|  19  |", "|   19 |", "|    1-3"}};
constexpr Letter kS{{"7------", "|      ", "1-----9", "      |", "      |", "------3"}};
constexpr std::array<const Letter*, 7> kName{&kL, &kO, &kG, &kL, &kE, &kN, &kS};

// The codes are the single-line box characters of code page 437; a space, like any character
// without a case here, comes out blank.
uint8_t glyph(char c) {
    switch (c) {
        case '7':
            return 0xDA;
        case '8':
            return 0xC2;
        case '9':
            return 0xBF;
        case '4':
            return 0xC3;
        case '5':
            return 0xC5;
        case '6':
            return 0xB4;
        case '1':
            return 0xC0;
        case '2':
            return 0xC1;
        case '3':
            return 0xD9;
        case '-':
            return 0xC4;
        case '|':
            return 0xB3;
        default:
            return ' ';
    }
}

// Columns outside the screen are dropped, so wide text is cut instead of running into the next
// row. The row is not checked: callers must keep it within 0 to 10.
void put(ScreenImage& image, int column, int row, uint8_t character) {
    if (column < 0 || column >= kScreenColumns) return;
    // Two bytes a cell: column 8 of row 2 is at (2 * 78 + 8) * 2 = 328, its attribute at 329.
    image[static_cast<size_t>(row * kScreenColumns + column) * 2] = character;
}

}  // namespace

std::string mcMailScreenFileName(int line) {
    return "MCMAIL" + std::to_string(line) + ".SCR";
}

ScreenImage fakeNodeScreenImage() {
    ScreenImage image{};
    for (size_t i = 0; i < image.size(); i += 2) {
        image[i] = ' ';
        image[i + 1] = kAttribute;
    }
    // Starts one gap short because the loop also adds a gap after the last letter: widths of 50
    // and six gaps of 2 make 62, so x starts at (78 - 62) / 2 = 8.
    int width = -kLetterGap;
    for (const Letter* letter : kName)
        width += static_cast<int>(letter->rows[0].size()) + kLetterGap;
    int x = (kScreenColumns - width) / 2;
    for (const Letter* letter : kName) {
        for (int r = 0; r < kLetterRows; ++r) {
            const std::string_view row = letter->rows[static_cast<size_t>(r)];
            for (size_t c = 0; c < row.size(); ++c)
                put(image, x + static_cast<int>(c), kLetterTop + r, glyph(row[c]));
        }
        x += static_cast<int>(letter->rows[0].size()) + kLetterGap;
    }
    const std::string banner =
        std::string("LOGLENS ") + loglens::kVersion + " - sysop at the console";
    // A banner of 82 characters would start at -2, and put would cut two from each end.
    const int bannerX = (kScreenColumns - static_cast<int>(banner.size())) / 2;
    for (size_t c = 0; c < banner.size(); ++c)
        put(image, bannerX + static_cast<int>(c), kBannerRow, static_cast<uint8_t>(banner[c]));
    return image;
}

bool writeFakeNodeScreen(const std::string& mcmailScrDir, uint16_t fakeNode,
                         const platform::DriveMap* drives) {
    if (fakeNode == 0) return false;
    const ScreenImage image = fakeNodeScreenImage();
    // Replaced whole: a reader sees the old image or the new one, never part of it.
    return platform::replaceSiteFile(
        sitePath(mcmailScrDir, mcMailScreenFileName(fakeNode), drives),
        std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

void deleteFakeNodeScreen(const std::string& mcmailScrDir, uint16_t fakeNode,
                          const platform::DriveMap* drives) {
    if (fakeNode == 0) return;
    platform::removeFile(sitePath(mcmailScrDir, mcMailScreenFileName(fakeNode), drives));
}

}  // namespace linewatch
