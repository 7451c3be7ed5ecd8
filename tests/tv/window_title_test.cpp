// The title in a window's frame: what shows of it at each width.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tv/backends/memorybackend.h"
#include "tv/core/program.h"
#include "tv/windows/window.h"

namespace tv {
namespace {

// Code page 437: the double and single lines of the frame, the close and zoom icons.
const std::string kActiveLeft = "\xC9\xCD[\xFE]";
const std::string kZoomRight = "[\x18]\xCD\xBB";
const std::string kActiveRight = "\xCD" + kZoomRight;
const std::string kPassiveLeft = "\xDA\xC4\xC4\xC4\xC4";
const std::string kPassiveRight = "\xC4\xC4\xC4\xC4\xC4\xBF";

std::string repeated(int count, char ch) {
    return std::string(static_cast<size_t>(count), ch);
}

struct Titles {
    std::string title;
    std::vector<std::string> shortTitles;
    int number = wnNoNumber;
};

struct Case {
    const char* what;
    int width;
    bool active;  // else behind another window
    std::string top;
};

// The top line of the window drawn at the desktop's top-left corner.
std::string topLine(const Titles& titles, const Case& c) {
    TMemoryBackend backend{TPoint{std::max(80, c.width), 25}};
    TProgram program{backend};
    auto window = std::make_unique<TWindow>(TRect(0, 0, c.width, 8), titles.title, titles.number);
    window->shortTitles = titles.shortTitles;
    program.insertWindow(std::move(window));
    if (!c.active)
        program.insertWindow(std::make_unique<TWindow>(TRect(0, 10, 30, 18), "", wnNoNumber));
    program.flushScreen();
    return backend.row(1).substr(0, static_cast<size_t>(c.width));
}

void expectTopLines(const Titles& titles, const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(topLine(titles, c), c.top) << c.what;
}

TEST(WindowTitle, ANarrowFrameShowsTheLongestShortTitleThatFits) {
    const Titles line{"Multiline Viewer (Node 10)", {"Multiline (Node 10)", "Node 10", "10"}};
    const std::string wide = " Multiline Viewer (Node 10) ";
    expectTopLines(
        line,
        {
            {"wide", 80, true,
             kActiveLeft + repeated(21, '\xCD') + wide + repeated(20, '\xCD') + kActiveRight},
            {"33 columns", 33, true, kActiveLeft + "\xCD Multiline (Node 10) " + kActiveRight},
            {"20 columns", 20, true, kActiveLeft + " Node 10 " + kActiveRight},
            {"20 columns, passive", 20, false, kPassiveLeft + " Node 10 " + kPassiveRight},
            {"12 columns", 12, true, kActiveLeft + "10" + kZoomRight},
            {"10 columns", 10, true, kActiveLeft + " 10 \xBB"},
            {"10 columns, passive", 10, false, kPassiveLeft + " 10 \xBF"},
            {"no room for the icons", 6, true, "\xC9 10 \xBB"},
        });
}

TEST(WindowTitle, WithoutShortTitlesALongTitleIsCutFromTheRight) {
    const Titles plain{"Multiline Viewer (Node 10)", {}};
    expectTopLines(plain, {
                              {"20 columns", 20, true, kActiveLeft + "Multiline " + kZoomRight},
                              {"10 columns", 10, true, kActiveLeft + "Mult\xBB"},
                          });
}

TEST(WindowTitle, NoTitleShowsWhenNoShortFormFits) {
    // A cut "100" would read as another window's "10".
    const Titles busy{"Busy per Hour (Node 100)", {"Node 100", "100"}};
    expectTopLines(busy, {{"12 columns", 12, true, kActiveLeft + "\xCD\xCD" + kZoomRight}});
}

TEST(WindowTitle, TheTitleStopsBeforeTheNumber) {
    // The number stands at column 23, a blank before it; the title takes what is left.
    const Titles numbered{"Abcdefghijklmnopqrstuvwxyz", {}, 3};
    expectTopLines(numbered, {{"30 columns", 30, true,
                               kActiveLeft + "Abcdefghijklmnopq" + " 3" + kActiveRight}});
}

}  // namespace
}  // namespace tv
