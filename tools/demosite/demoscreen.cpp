/*
 * Paints the status screen into a block of character and colour pairs and returns it as the file's
 * bytes. Each row is laid down as a full-width frame or bar first, and titles, labels and values
 * are then put over it, so the drawing order decides what remains visible.
 */
#include "demoscreen.h"

#include <cstdint>

#include "linewatch/fakescreen.h"

namespace demosite {

namespace {

// Code page 437 double-line box characters.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC',
               kVertical = '\xBA', kHorizontal = '\xCD';
// The tees join the double side borders to the thin rule across the box.
constexpr char kTeeLeft = '\xC7', kTeeRight = '\xB6', kThin = '\xC4';

// The high half of an attribute is the background and the low half the text colour: 0x1E is 14,
// yellow, on 1, blue.
constexpr uint8_t kFrame = 0x1B;   // light cyan on blue
constexpr uint8_t kLabel = 0x17;   // light grey on blue
constexpr uint8_t kValue = 0x1E;   // yellow on blue
constexpr uint8_t kTitle = 0x1F;   // white on blue
constexpr uint8_t kKeys = 0x70;    // black on light grey
constexpr uint8_t kHotKey = 0x74;  // red on light grey

// Holds the cell image while it is drawn; later puts overwrite earlier ones.
class Canvas {
  public:
    Canvas() : image_(linewatch::kScreenFileSize, '\0') {}

    // Writes text from column col on; the cells past the screen are dropped.
    void put(int row, int col, const std::string& text, uint8_t attr) {
        // Only the column is checked, so row must lie within the screen, 0 to 10.
        for (size_t i = 0; i < text.size(); ++i) {
            const int at = col + static_cast<int>(i);
            if (at < 0 || at >= linewatch::kScreenColumns) continue;
            // Cells run row by row, two bytes each: row 1, column 14 starts at (78 + 14) * 2 =
            // 184.
            const size_t cell = static_cast<size_t>(row * linewatch::kScreenColumns + at) * 2;
            image_[cell] = text[i];
            image_[cell + 1] = static_cast<char>(attr);
        }
    }
    void frameRow(int row, char left, char fill, char right) {
        put(row, 0, std::string(1, left) + std::string(linewatch::kScreenColumns - 2, fill) + right,
            kFrame);
    }
    // The frame row blanks the whole line, so it must come before the texts. A value of up to 63
    // characters leaves the right border whole.
    void field(int row, const std::string& label, const std::string& value) {
        frameRow(row, kVertical, ' ', kVertical);
        put(row, 2, label, kLabel);
        put(row, 14, value, kValue);
    }
    // Moves the image out, so the canvas is not to be drawn on afterwards.
    std::string take() { return std::move(image_); }

  private:
    std::string image_;
};

}  // namespace

std::string mailerScreen(const MailerScreen& screen) {
    Canvas c;
    const std::string line = std::to_string(screen.line);
    c.frameRow(0, kTopLeft, kHorizontal, kTopRight);
    c.put(0, 3, " McMail 1.00 - Line " + line + " ", kTitle);
    c.put(0, 66, " " + screen.clock + " ", kTitle);
    c.field(1, "Address", "2:2448/2000." + line + "  Ruhr Valley Point");
    c.field(2, "Status", screen.status);
    c.field(3, "Modem", "ZyXEL U-1496E+  19200 baud");
    c.frameRow(4, kTeeLeft, kThin, kTeeRight);
    c.field(5, "Last call", "2:2448/2010  Heinz Weber  14:02:11");
    c.field(6, "Mail", "3 packets (12 KB) for 2:2448/2010");
    c.field(7, "Sessions", std::to_string(screen.sessions) + " today");
    c.field(8, "Next event", "06:00 mail hour");
    c.frameRow(9, kBottomLeft, kHorizontal, kBottomRight);
    // The full bar comes first to give the cells between and after the keys its colour.
    c.put(10, 0, std::string(linewatch::kScreenColumns, ' '), kKeys);
    int col = 1;
    for (const auto& [key, text] :
         {std::pair{"F1", " Help  "}, std::pair{"Alt+P", " Poll  "}, std::pair{"Alt+X", " Exit"}}) {
        c.put(10, col, key, kHotKey);
        // col moves on by the width of each text: F1 at 1, its label at 3, the next key at 10.
        col += static_cast<int>(std::string(key).size());
        c.put(10, col, text, kKeys);
        col += static_cast<int>(std::string(text).size());
    }
    return c.take();
}

}  // namespace demosite
