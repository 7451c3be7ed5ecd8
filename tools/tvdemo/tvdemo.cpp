// A tour of the text-mode framework in a real terminal: menus, a status line,
// windows (one scrolling text), a dialog with every control and a list of
// 10,000 items.
//
//   tvdemo [--windows=N]   opens N text windows at start (tiled), for measuring idle cost

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "tv/backends/ncursesbackend.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/inputline.h"
#include "tv/controls/label.h"
#include "tv/controls/listviewer.h"
#include "tv/controls/scrollbar.h"
#include "tv/controls/scroller.h"
#include "tv/controls/statictext.h"
#include "tv/core/keys.h"
#include "tv/core/program.h"
#include "tv/menus/menu.h"
#include "tv/menus/statusline.h"
#include "tv/windows/desktop.h"
#include "tv/windows/dialog.h"
#include "tv/windows/window.h"

namespace {

using namespace tv;

// Drives one program object from a small set of commands. Menu items and status line keys turn
// into the command values below, and the demo's event handler answers them by building a window or
// dialog and handing it to the desktop. Start-up can open text windows through the same method the
// command uses, before the event loop runs. Views are built as unique pointers and moved into
// their owner, so the raw pointers kept along the way only borrow.
enum : uint16_t {
    cmTextWindow = 100,
    cmControls = 101,
    cmBigList = 102,
};

// Lines of text in a scroller; the scroll bars move it.
class TTextScroller : public TScroller {
  public:
    // The width limit is the longest line in bytes, which equals columns only while the text is
    // plain ASCII, as the sample text is. The limits are computed from lines_, since the parameter
    // has already been moved from.
    TTextScroller(const TRect& bounds, TScrollBar* h, TScrollBar* v, std::vector<std::string> lines)
        : TScroller(bounds, h, v), lines_(std::move(lines)) {
        growMode = gfGrowHiX | gfGrowHiY;
        int width = 0;
        for (const std::string& line : lines_)
            width = std::max(width, static_cast<int>(line.size()));
        setLimit(width, static_cast<int>(lines_.size()));
    }

    // Redraws every row of the view, including rows past the end of the text. Each buffer is
    // filled with blanks first, so short or missing lines erase what was there before.
    void draw() override {
        const uint8_t color = static_cast<uint8_t>(getColor(1));
        for (int y = 0; y < size.y; ++y) {
            TDrawBuffer b(size.x);
            b.moveChar(0, ' ', color, size.x);
            // With delta.y at 50, view row 9 shows index 59, the last of 60 lines. A negative sum
            // would turn into a huge unsigned value and fail the bounds check below.
            const size_t row = static_cast<size_t>(delta.y + y);
            // The row test must come first, as it guards lines_[row]. The column test keeps substr
            // from throwing when the view is scrolled right beyond a short line; an empty line
            // fails it even at offset 0.
            if (row < lines_.size() && static_cast<size_t>(delta.x) < lines_[row].size())
                b.moveStr(0, std::string_view(lines_[row]).substr(static_cast<size_t>(delta.x)),
                          color);
            writeLine(0, y, size.x, 1, b);
        }
    }

  private:
    std::vector<std::string> lines_;
};

std::vector<std::string> sampleText(int number) {
    std::vector<std::string> lines = {
        "Window " + std::to_string(number) + ": a scroller over 60 lines of text.",
        "Arrows, PgUp/PgDn and the scroll bars move it; F5 zooms, Alt+F3 closes.",
        "",
    };
    for (int i = 1; lines.size() < 60; ++i)
        lines.push_back(
            "Line " + std::to_string(i) +
            " - the quick brown fox jumps over the lazy dog, and then jumps back again.");
    return lines;
}

class TDemoApp : public TProgram {
  public:
    explicit TDemoApp(TBackend& backend) : TProgram(backend) {
        const TRect extent = getExtent();
        // The key code makes the shortcut work, while the last string is only the text displayed
        // for it, so change both together.
        setMenuBar(std::make_unique<TMenuBar>(
            menuBarBounds(extent),
            makeMenu({
                subMenu(
                    "~F~ile", kbAltF,
                    {menuItem("~T~ext window", cmTextWindow, kbF4, hcNoContext, "F4"),
                     menuItem("~C~ontrols...", cmControls, kbF2, hcNoContext, "F2"),
                     menuItem("~B~ig list", cmBigList, kbF3, hcNoContext, "F3"), menuSeparator(),
                     menuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt+X")}),
                subMenu(
                    "~W~indow", kbAltW,
                    {menuItem("~T~ile", cmTile, kbNoKey), menuItem("C~a~scade", cmCascade, kbNoKey),
                     menuItem("~N~ext", cmNext, kbF6, hcNoContext, "F6"),
                     menuItem("~Z~oom", cmZoom, kbF5, hcNoContext, "F5"),
                     menuItem("~C~lose", cmClose, kbAltF3, hcNoContext, "Alt+F3")}),
            })));
        std::vector<TStatusItem> keys = {{"~Alt+X~ Exit", kbAltX, cmQuit},
                                         {"~F2~ Controls", kbF2, cmControls},
                                         {"~F4~ Text", kbF4, cmTextWindow},
                                         {"~F10~ Menu", kbF10, cmMenu}};
        // The single definition spans 0 to 0xFFFF, so the same keys show in every help context.
        setStatusLine(std::make_unique<TStatusLine>(
            statusLineBounds(extent), std::vector<TStatusDef>{{0, 0xFFFF, std::move(keys)}}));
    }

    // The base class goes first, and event.what is read only afterwards. Commands without a case
    // here return before clearEvent and so stay uncleared.
    void handleEvent(TEvent& event) override {
        TProgram::handleEvent(event);
        if (event.what != evCommand) return;
        switch (event.message.command) {
            case cmTextWindow:
                openTextWindow();
                break;
            case cmControls:
                runControls();
                break;
            case cmBigList:
                openBigList();
                break;
            case cmTile:
                deskTop()->tile(deskTop()->getExtent());
                break;
            case cmCascade:
                deskTop()->cascade(deskTop()->getExtent());
                break;
            default:
                return;
        }
        clearEvent(event);
    }

    void openTextWindow() {
        const int n = ++windowCount_;
        // The position repeats after ten windows: the 1st and 11th start at column 2, row 1, and
        // the 10th at column 20, row 10.
        const int shift = (n - 1) % 10;
        auto w =
            std::make_unique<TWindow>(TRect(2 + 2 * shift, 1 + shift, 52 + 2 * shift, 13 + shift),
                                      "Text " + std::to_string(n), n <= 9 ? n : wnNoNumber);
        w->options |= ofTileable;
        // The bars must exist before the scroller, which takes pointers to them; the window owns
        // them.
        TScrollBar* h = w->standardScrollBar(sbHorizontal | sbHandleKeyboard);
        TScrollBar* v = w->standardScrollBar(sbVertical | sbHandleKeyboard);
        TRect inner = w->getExtent();
        // Leaves room for the frame: a 50 by 12 window gets a 48 by 10 scroller.
        inner.grow(-1, -1);
        w->insert(std::make_unique<TTextScroller>(inner, h, v, sampleText(n)));
        insertWindow(std::move(w));
    }

    void openBigList() {
        auto w = std::make_unique<TWindow>(TRect(44, 2, 76, 20), "10,000 items", wnNoNumber);
        w->options |= ofTileable;
        w->palette = TWindowPalette::cyan;
        TScrollBar* v = w->standardScrollBar(sbVertical | sbHandleKeyboard);
        TRect inner = w->getExtent();
        inner.grow(-1, -1);
        std::vector<std::string> items;
        items.reserve(10000);
        for (int i = 1; i <= 10000; ++i)
            items.push_back("Item " + std::to_string(i));
        auto* list = w->insert(std::make_unique<TListBox>(inner, 1, v));
        list->growMode = gfGrowHiX | gfGrowHiY;
        list->newList(std::move(items));
        insertWindow(std::move(w));
    }

    // Every kind of control; what it was left holding is shown after OK.
    void runControls() {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 62, 20), "Controls");
        d->options |= ofCentered;
        // The leading \x03 centres the text. It is a separate literal because the E of "Every" is
        // a hex digit and would be read as part of the escape.
        d->insert(std::make_unique<TStaticText>(
            TRect(2, 2, 60, 4),
            "\x03"
            "Every control of the framework. Tab moves between them, Enter presses OK."));
        // Each control is created before its label, which needs the pointer.
        auto* name = d->insert(std::make_unique<TInputLine>(TRect(12, 5, 40, 6), 40));
        d->insert(std::make_unique<TLabel>(TRect(2, 5, 11, 6), "~N~ame:", name));
        auto* speed = d->insert(std::make_unique<TRadioButtons>(
            TRect(3, 8, 21, 12),
            std::vector<std::string>{"~2~400", "~9~600", "~1~4400", "~3~3600"}));
        speed->setEnabled(2, false);
        d->insert(std::make_unique<TLabel>(TRect(2, 7, 10, 8), "~S~peed", speed));
        auto* opts = d->insert(std::make_unique<TCheckBoxes>(
            TRect(23, 8, 40, 11), std::vector<std::string>{"~E~cho", "~L~og", "~B~eep"}));
        d->insert(std::make_unique<TLabel>(TRect(22, 7, 32, 8), "~O~ptions", opts));
        auto* bar = d->insert(std::make_unique<TScrollBar>(TRect(58, 8, 59, 15)));
        std::vector<std::string> nodes;
        for (int i = 1; i <= 50; ++i)
            nodes.push_back("Node " + std::to_string(i));
        auto* list = d->insert(std::make_unique<TListBox>(TRect(43, 8, 58, 15), 1, bar));
        list->newList(std::move(nodes));
        d->insert(std::make_unique<TLabel>(TRect(42, 7, 50, 8), "No~d~es", list));
        d->insert(std::make_unique<TButton>(TRect(14, 16, 26, 18), "O~K~", cmOK, bfDefault));
        d->insert(std::make_unique<TButton>(TRect(30, 16, 42, 18), "Cancel", cmCancel, bfNormal));
        size_t pos = 0;
        // Values go by position: name, speed, options, node. Speed 1 is the second button, 9600;
        // options is a bit mask, so 2 ticks Log; node 0 is the first item.
        d->setData({TDataItem{std::string("sysop")}, TDataItem{int32_t{1}}, TDataItem{int32_t{2}},
                    TDataItem{int32_t{0}}},
                   pos);
        name->select();

        // The dialog is still owned by d after execView, so its controls can be read below. Any
        // result but OK discards the input.
        if (deskTop()->execView(d) != cmOK) return;
        TDataRecord data;
        d->getData(data);
        // Gives -1 for a missing item or one of another type, which the node line then shows as 0.
        auto number = [&](size_t i) {
            return i < data.size() && std::holds_alternative<int32_t>(data[i])
                       ? std::get<int32_t>(data[i])
                       : -1;
        };
        // Speed and options appear as raw values: OK on the untouched dialog gives Speed 1,
        // Options 2, Node 1.
        const std::string text = "Name: " +
                                 (data.empty() || !std::holds_alternative<std::string>(data[0])
                                      ? std::string()
                                      : std::get<std::string>(data[0])) +
                                 "\nSpeed: " + std::to_string(number(1)) +
                                 "  Options: " + std::to_string(number(2)) +
                                 "  Node: " + std::to_string(number(3) + 1);
        auto w = std::make_unique<TWindow>(TRect(10, 8, 60, 13), "Result", wnNoNumber);
        w->palette = TWindowPalette::gray;
        w->insert(std::make_unique<TStaticText>(TRect(2, 1, 48, 4), text));
        insertWindow(std::move(w));
    }

  private:
    // Counts windows opened, not windows still open, so a closed window's number is not reused.
    int windowCount_ = 0;
};

// The first argument decides: it either yields the count or ends the program with status 2. The
// count is clamped to 0..99, so 250 gives 99 and -3 or non-numeric text gives 0.
int windowsOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kPrefix = "--windows=";
        if (std::strncmp(argv[i], kPrefix, std::strlen(kPrefix)) == 0)
            return std::max(0, std::min(99, std::atoi(argv[i] + std::strlen(kPrefix))));
        std::fprintf(stderr, "usage: tvdemo [--windows=N]\n");
        std::exit(2);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the backend, because ncurses takes its character encoding from the locale.
    std::setlocale(LC_ALL, "");
    // Parsed before the backend exists, so the usage message goes to an ordinary terminal.
    const int windows = windowsOption(argc, argv);
    try {
        TNcursesBackend backend;
        // Declared after the backend it refers to, so it is destroyed first. On an exception both
        // are gone before the handler prints.
        TDemoApp demo(backend);
        for (int i = 0; i < windows; ++i)
            demo.openTextWindow();
        // A single window keeps the bounds it was opened with.
        if (windows > 1) demo.deskTop()->tile(demo.deskTop()->getExtent());
        demo.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tvdemo: %s\n", e.what());
        return 1;
    }
    return 0;
}
