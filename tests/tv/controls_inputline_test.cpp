// Input lines: editing, the length limit, selection, sideways scrolling and transfer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/backends/keydecoder.h"
#include "tv/backends/memorybackend.h"
#include "tv/controls/inputline.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/windows/dialog.h"

namespace tv {
namespace {

// Types, pastes and drags in input lines within a dialog and checks the text, the scrolled view,
// the cursor and the data record. The fixture inserts two lines of equal size; the first starts
// with the focus, so tests type into it without selecting it. Events are handed to the dialog
// directly, while mouse events that belong to a drag are queued in the backend beforehand. Screen
// checks go through shown, which flushes before reading. Two tests use a digit-only subclass to
// show that typing and pasting pass through the same filter.
uint16_t charKey(char c) {
    // The cast to an unsigned byte keeps characters above 0x7F from being sign-extended into the
    // high byte, which would turn them into a different key code.
    return static_cast<uint8_t>(c);
}

struct InputSite {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    TDialog* dialog;
    TInputLine* first;
    TInputLine* second;

    explicit InputSite(int maxLen, int width = 20) {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Input");
        first = d->insert(std::make_unique<TInputLine>(TRect(2, 2, 2 + width, 3), maxLen));
        second = d->insert(std::make_unique<TInputLine>(TRect(2, 4, 2 + width, 5), maxLen));
        dialog = static_cast<TDialog*>(program.insertWindow(std::move(d)));
        backend.idleLimit = 3;
    }
    void key(uint16_t k) {
        TEvent e = TEvent::key(k);
        dialog->handleEvent(e);
    }
    void type(const std::string& text) {
        for (char c : text)
            key(charKey(c));
    }
    // Returns exactly the line's own cells, arrow cells included. The flush comes first because
    // the backend's rows show just what was last drawn.
    std::string shown(const TInputLine* line) {
        program.flushScreen();
        const TPoint at = line->makeGlobal({0, 0});
        return backend.row(at.y).substr(at.x, line->size.x);
    }
};

TEST(InputLine, EditingKeysChangeTheTextAtTheCursor) {
    struct Step {
        uint16_t key;
        const char* text;
    };
    const std::vector<Step> steps = {
        {charKey('a'), "a"},    {charKey('b'), "ab"},  {charKey('c'), "abc"}, {kbHome, "abc"},
        {charKey('X'), "Xabc"}, {kbDel, "Xbc"},        {kbEnd, "Xbc"},        {kbBack, "Xb"},
        {kbLeft, "Xb"},         {charKey('-'), "X-b"}, {kbRight, "X-b"},      {kbDel, "X-b"},
        {kbLeft, "X-b"},        {kbLeft, "X-b"},       {kbBack, "-b"},        {kbBack, "-b"},
        {kbIns, "-b"},          {charKey('o'), "ob"},  {charKey('k'), "ok"},  {charKey('!'), "ok!"},
    };
    // Del at the end and Back at the start leave the text unchanged. After Ins typing overwrites:
    // with the cursor at 0 in "-b", 'o' and 'k' replace both characters, and '!' at the end has
    // nothing to replace and is appended.
    InputSite site(10);
    for (const Step& s : steps) {
        site.key(s.key);
        EXPECT_EQ(site.first->data, s.text) << std::hex << s.key;
    }
}

TEST(InputLine, TypingBeyondTheMaximumLengthIsRefused) {
    InputSite site(5);
    site.type("abcdefg");
    EXPECT_EQ(site.first->data, "abcde");
    // Refused in the middle too, but overwriting still works at full length.
    site.key(kbHome);
    site.type("Z");
    EXPECT_EQ(site.first->data, "abcde");
    site.key(kbIns);
    site.type("XY");
    // Overwriting keeps the length at 5, so the limit doesn't stop it.
    EXPECT_EQ(site.first->data, "XYcde");
    site.key(kbEnd);
    site.type("Q");
    // At the end there is no character to overwrite, so even in overwrite mode Q would make the
    // text six long and is refused.
    EXPECT_EQ(site.first->data, "XYcde");
}

TEST(InputLine, TextLongerThanTheViewScrollsWithArrowsAtTheEnds) {
    InputSite site(30, 10);  // eight text cells between the arrow cells
    site.type("abcdefghijkl");
    // The cursor stands after 12 characters, so the view starts at 12 - 8 = 4, the 'e'. The left
    // arrow marks hidden text; the right cell is blank as nothing follows.
    EXPECT_EQ(site.shown(site.first),
              "\x11"
              "efghijkl ");
    // Text position p is drawn at cell p - start + 1: 12 - 4 + 1 = 9, so at the end the cursor
    // stands in the right arrow's cell.
    EXPECT_EQ(site.backend.cursorPos, site.first->makeGlobal({9, 0}));
    site.key(kbHome);
    EXPECT_EQ(site.shown(site.first), " abcdefgh\x10");
    EXPECT_EQ(site.backend.cursorPos, site.first->makeGlobal({1, 0}));
    // Nine steps take the cursor to position 9, one more than the eight text cells, so the view
    // scrolls by one and has arrows at both ends.
    for (int i = 0; i < 9; ++i)
        site.key(kbRight);
    EXPECT_EQ(site.shown(site.first),
              "\x11"
              "bcdefghi\x10");
    EXPECT_EQ(site.backend.cursorPos, site.first->makeGlobal({9, 0}));
    // Deleting from the end pulls the text back: no blank room while text lies left.
    site.key(kbEnd);
    for (int i = 0; i < 4; ++i)
        site.key(kbBack);
    // Eight characters are left and fit exactly, so the start returns to 0 and both arrow cells
    // are blank.
    EXPECT_EQ(site.shown(site.first), " abcdefgh ");
    EXPECT_TRUE(site.backend.cursorVisible);
}

TEST(InputLine, TabSelectsAllAndTypingReplacesTheSelection) {
    InputSite site(20);
    TDataRecord record{std::string("first"), std::string("old text")};
    size_t pos = 0;
    site.dialog->setData(record, pos);
    // Each line consumed one entry, moving the position past both.
    EXPECT_EQ(pos, 2u);
    site.key(kbTab);
    ASSERT_EQ(site.dialog->current, site.second);
    // Tab selected the whole of "old text", so 'n' replaces it and the other letters are then
    // inserted normally.
    site.type("new");
    EXPECT_EQ(site.second->data, "new");
    // A movement key drops the selection.
    site.key(kbShiftTab);
    site.key(kbHome);
    site.type("1");
    // Without Home the digit would have replaced "first", which was selected when Shift+Tab gave
    // the line the focus.
    EXPECT_EQ(site.first->data, "1first");
}

TEST(InputLine, MouseDragSelectsAndTypingReplacesIt) {
    InputSite site(20);
    site.type("hello world");
    site.key(kbHome);
    // Drag over "ello" (text column 1 .. 5 is cells 2 .. 6).
    site.backend.pushEvent(
        TEvent::mouseAt(evMouseMove, site.first->makeGlobal({4, 0}), mbLeftButton));
    site.backend.pushEvent(
        TEvent::mouseAt(evMouseMove, site.first->makeGlobal({6, 0}), mbLeftButton));
    site.backend.pushEvent(TEvent::mouseAt(evMouseUp, site.first->makeGlobal({6, 0}), 0));
    // The press comes last although it starts the drag: handling it follows the mouse until the
    // release, so the moves and the release must already be queued.
    TEvent down = TEvent::mouseAt(evMouseDown, site.first->makeGlobal({2, 0}), mbLeftButton);
    site.dialog->handleEvent(down);
    site.type("EY");
    // 'E' replaces the four selected characters and 'Y' is inserted behind it: "h" + "EY" + "
    // world".
    EXPECT_EQ(site.first->data, "hEY world");
}

TEST(InputLine, DataIsTheTextCutToTheMaximumLength) {
    InputSite site(5);
    TDataRecord record{std::string("toolongtext"), std::string("ok")};
    size_t pos = 0;
    site.dialog->setData(record, pos);
    // The excess is cut when the data is set, so data never holds more than five characters here
    // and getData returns the cut text.
    EXPECT_EQ(site.first->data, "toolo");
    TDataRecord out;
    site.dialog->getData(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<std::string>(out[0]), "toolo");
    EXPECT_EQ(std::get<std::string>(out[1]), "ok");
}

// A subclass that takes digits only, through the filter hook.
class DigitsLine : public TInputLine {
  public:
    using TInputLine::TInputLine;

  protected:
    // The character comes by reference, so an override could also change it; this one just accepts
    // or refuses.
    bool acceptChar(uint8_t& ch) override { return ch >= '0' && ch <= '9'; }
};

TEST(InputLine, SubclassFiltersTypedCharactersWithoutLosingTheSelection) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Digits");
    auto* line = d->insert(std::make_unique<DigitsLine>(TRect(2, 2, 12, 3), 6));
    auto* dialog = program.insertWindow(std::move(d));
    line->setText("12");
    // The selection is made by hand because setText comes after the line got the focus.
    line->selectAll(true);
    for (char c : std::string("a4b2")) {
        TEvent e = TEvent::key(static_cast<uint8_t>(c));
        dialog->handleEvent(e);
        if (c == 'a') {
            EXPECT_EQ(line->data, "12");  // refused: the selection survives
        }
    }
    // '4' replaces the selected "12", 'b' is refused and '2' is appended.
    EXPECT_EQ(line->data, "42");
}

TEST(InputLine, TypesEveryCodePage437CharacterWhileControlKeysStayKeys) {
    // What the terminal sends: UTF-8 for the PC glyphs of 0x15, 0x14, 0x1E, 0x01 and
    // 0x7F (§ ¶ ▲ ☺ ⌂), then the control bytes of Ctrl+U and Ctrl+^.
    TKeyDecoder decoder;
    // The bytes 0x15 and 0x1E occur both as glyphs and as control keys, so the line can't go by
    // the character byte alone to decide what is text.
    decoder.feed("\xc2\xa7\xc2\xb6\xe2\x96\xb2\xe2\x98\xba\xe2\x8c\x82\x15\x1e");
    InputSite site(20);
    std::vector<uint16_t> leftOver;
    TEvent e;
    while (decoder.next(e)) {
        site.dialog->handleEvent(e);
        // A consumed event no longer reads as evKeyDown, so what is collected here are the keys
        // the line left alone.
        if (e.what == evKeyDown) leftOver.push_back(e.keyDown.keyCode);
    }
    EXPECT_EQ(site.first->data, "\x15\x14\x1E\x01\x7F");
    EXPECT_EQ(leftOver, (std::vector<uint16_t>{ctrlKeyOf('U'), 0x071E}));
    // Other keys whose character byte is a control code or DEL type nothing.
    for (uint16_t key : {uint16_t{kbCtrlBack}, uint16_t{kbCtrlEnter}, uint16_t{0x0300}}) {
        site.key(key);
        EXPECT_EQ(site.first->data, "\x15\x14\x1E\x01\x7F") << std::hex << key;
    }
}

TEST(InputLine, PasteGoesInAsTypedTextIntoTheFocusedLineOnly) {
    InputSite site(6);
    TEvent e = TEvent::pasted("abcdefgh");
    site.dialog->handleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(site.first->data, "abcdef");  // cut at the maximum length
    EXPECT_EQ(site.second->data, "");
    // Gaining the focus selects everything: the paste replaces it.
    site.key(kbTab);
    // The text is set while the line has the focus, so leaving and coming back is what selects
    // "old" for the paste to replace.
    site.second->setText("old");
    site.key(kbShiftTab);
    site.key(kbTab);
    e = TEvent::pasted("xy");
    site.dialog->handleEvent(e);
    EXPECT_EQ(site.second->data, "xy");
    EXPECT_EQ(site.first->data, "abcdef");
}

TEST(InputLine, PasteGoesThroughTheCharacterFilter) {
    TMemoryBackend backend{TPoint{80, 25}};
    TProgram program{backend};
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Digits");
    auto* line = d->insert(std::make_unique<DigitsLine>(TRect(2, 2, 12, 3), 6));
    auto* dialog = program.insertWindow(std::move(d));
    TEvent e = TEvent::pasted("1a2b3");
    dialog->handleEvent(e);
    // The filter drops 'a' and 'b' one by one and keeps the rest; a refused character doesn't
    // reject the whole paste.
    EXPECT_EQ(line->data, "123");
}

}  // namespace
}  // namespace tv
