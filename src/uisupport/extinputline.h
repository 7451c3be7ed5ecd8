#pragma once
// Input lines with the program's extra keys, and a numeric input line with range
// checking and optional hexadecimal entry.

#include <cstdint>
#include <optional>
#include <string>

#include "tv/controls/inputline.h"

namespace uisupport {

// Up/Down leave the line for the previous/next control; Ctrl+Left/Right move by
// a word, Ctrl+Backspace deletes the word before the cursor. Disabled, the text
// shows in light grey on the normal background.
class TExtInputLine : public tv::TInputLine {
  public:
    using tv::TInputLine::TInputLine;
    void handleEvent(tv::TEvent& event) override;
    void draw() override;

  protected:
    int wordStartBefore(int pos) const;
    int wordStartAfter(int pos) const;
};

// Flags of TNumInputLine.
enum : uint32_t {
    nfHexDollar = 1,  // hexadecimal entry after "$"
    nfEmptyZero = 2,  // an empty line stands for 0
    nfShowHex = 4,    // the value is shown in hexadecimal (implies 1)
    nfHexOnly = 8,    // hexadecimal only, without "$" (implies 4)
};

class TNumInputLine : public TExtInputLine {
  public:
    TNumInputLine(const tv::TRect& bounds, int maxLen, int32_t lowest, int32_t highest,
                  uint32_t flags);
    void handleEvent(tv::TEvent& event) override;
    bool valid(uint16_t command) override;
    // Transfer: one 32-bit signed value.
    void getData(tv::TDataRecord& record) const override;
    void setData(const tv::TDataRecord& record, size_t& pos) override;

    // The value of the text, nothing when it is not a number in range.
    std::optional<int32_t> value() const;
    // The message shown for a value out of range.
    std::string rangeMessage() const;

    int32_t lowest;
    int32_t highest;
    uint32_t flags;

  protected:
    bool acceptChar(uint8_t& ch) override;

  private:
    std::optional<int32_t> parsed() const;
    // Shows the range message and selects the whole text; false when in range.
    bool rejectOutOfRange();
};

}  // namespace uisupport
