/*
 * Extends the framework's program with a clock, a memory figure and F1 help. Idle passes drive the
 * two gadgets: each formats its value and hands it to setText, which redraws only when the text
 * differs. A right click switches a gadget's format and shows the stored value again. The help
 * command is caught in getEvent, before it goes to a view, and opens the page whose context range
 * holds the current help context.
 */
#include "uisupport/extapplication.h"

#include <chrono>
#include <memory>

#include "platform/system.h"
#include "uisupport/extdialog.h"
#include "uisupport/helpwindow.h"
#include "uisupport/memoryfigure.h"
#include "uisupport/numbers.h"
#include "uisupport/systeminfo.h"

namespace uisupport {

using namespace tv;

namespace {
// Colour 2 of the owner: the menu line's and status line's normal colour.
const TPalette kGadgetPalette = "\x02";
// Time and date both take eight columns, which leaves one blank before them.
constexpr int kClockWidth = 9;
constexpr int kMemoryWidth = 7;

}  // namespace

const TPalette* TTextGadget::getPalette() const {
    return &kGadgetPalette;
}

void TTextGadget::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    drawView();
}

void TTextGadget::draw() {
    TDrawBuffer b(size.x);
    const uint8_t color = mapColor(1);
    b.moveChar(0, ' ', color, size.x);
    // Right-aligned: eight characters in nine columns start at column 1. A text wider than the
    // view starts at column 0, not at a negative one.
    b.moveStr(std::max(0, size.x - static_cast<int>(text_.size())), text_, color);
    writeLine(0, 0, size.x, 1, b);
}

std::string TClockGadget::format(const platform::LocalDateTime& t) const {
    if (showDate_)
        return lastTwoDigits(t.month) + "-" + lastTwoDigits(t.day) + "-" + lastTwoDigits(t.year);
    return lastTwoDigits(t.hour) + ":" + lastTwoDigits(t.minute) + ":" + lastTwoDigits(t.second);
}

void TClockGadget::update() {
    update(platform::localNow());
}

void TClockGadget::update(const platform::LocalDateTime& now) {
    now_ = now;
    setText(format(now));
}

void TClockGadget::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown && (event.mouse.buttons & mbRightButton)) {
        showDate_ = !showDate_;
        // Uses the stored time, so the other format shows at once instead of at the next idle
        // pass.
        update(now_);
        clearEvent(event);
    }
}

void TMemGadget::update() {
    update(platform::availableMemory());
}

void TMemGadget::update(uint64_t bytes) {
    bytes_ = bytes;
    setText(formatMemoryFigure(bytes, kilobytes_, size.x));
}

void TMemGadget::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evMouseDown) return;
    if (event.mouse.buttons & mbRightButton) {
        kilobytes_ = !kilobytes_;
        update(bytes_);
        clearEvent(event);
    } else if (event.mouse.buttons & mbLeftButton) {
        clearEvent(event);
        // Under another kind of program the cast gives null; the click is then used up without
        // effect.
        auto* app = dynamic_cast<TExtApplication*>(programOf(this));
        if (app != nullptr && app->deskTop())
            showSystemInformation(*app->deskTop(), app->watchedPlaces());
    }
}

TExtStatusLine::TExtStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TStatusLine(bounds, std::move(defs)), hint_(platform::systemName() + " \xB3") {}

std::string TExtStatusLine::hint(uint16_t) {
    return hint_;
}

TRect TExtApplication::clockBounds(const TRect& extent) {
    // On an 80-column screen this is columns 71 to 79 of the top row. The maximum keeps the left
    // edge on a screen narrower than the clock.
    return TRect(std::max(extent.a.x, extent.b.x - kClockWidth), extent.a.y, extent.b.x,
                 extent.a.y + 1);
}

TRect TExtApplication::memoryBounds(const TRect& extent) {
    return TRect(std::max(extent.a.x, extent.b.x - kMemoryWidth),
                 std::max(extent.a.y, extent.b.y - 1), extent.b.x, extent.b.y);
}

TExtApplication::TExtApplication(TBackend& backend) : TProgram(backend) {
    const TRect extent = getExtent();
    // The program owns both gadgets; clock and memory only point to them, and idle() and
    // screenResized() use them without a null check.
    clock = insert(std::make_unique<TClockGadget>(clockBounds(extent)));
    memory = insert(std::make_unique<TMemGadget>(memoryBounds(extent)));
}

void TExtApplication::idle() {
    TProgram::idle();
    clock->update();
    // The first pass finds no earlier reading and reads at once. Across a wrap, a reading at
    // 2147483600 and a counter now at -2147483000 differ by 696 ms, so the next reading is not yet
    // due.
    const int32_t now = platform::msCount();
    // The counter wraps: the difference is taken in 32 bits.
    if (!memoryReadAt_ || static_cast<int32_t>(static_cast<uint32_t>(now) -
                                               static_cast<uint32_t>(*memoryReadAt_)) >= 1000) {
        memory->update();
        memoryReadAt_ = now;
    }
}

void TExtApplication::getEvent(TEvent& event) {
    TProgram::getEvent(event);
    if (event.what != evCommand || event.message.command != cmHelp) return;
    // Cleared before the checks, so the command goes no further even when no page is found or the
    // help is already open.
    clearEvent(event);
    // The help window has no help of its own: F1 there does nothing.
    if (helpOpen_) return;
    const HelpPage* page = helpPage(getHelpCtx());
    if (page == nullptr || deskTop() == nullptr) return;
    helpOpen_ = true;
    showHelp(*deskTop(), *page);
    helpOpen_ = false;
}

const HelpPage* TExtApplication::helpPage(uint16_t helpCtx) const {
    // Both ends of a range count and the first match wins, so a narrow range must stand before a
    // wider one that covers it. The result points into helpPages_ and is lost when setHelpPages
    // replaces them.
    for (const HelpPage& page : helpPages_)
        if (page.minCtx <= helpCtx && helpCtx <= page.maxCtx) return &page;
    return nullptr;
}

int TExtApplication::msToNextSecond() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    // Just past the second, so that the clock shows the new one.
    return static_cast<int>(1000 - ms % 1000) + 2;
}

void TExtApplication::screenResized(TPoint newSize) {
    TProgram::screenResized(newSize);
    const TRect extent(TPoint{}, newSize);
    clock->changeBounds(clockBounds(extent));
    memory->changeBounds(memoryBounds(extent));
    memory->update();
}

}  // namespace uisupport
