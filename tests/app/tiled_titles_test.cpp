// Ten line windows or ten busy-per-hour windows tiled at start-up: each title bar
// still names its line, on a small, the standard and a large screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/viewerapp.h"
#include "linewatch/multilinewindow.h"
#include "stats/busywindow.h"
#include "support/temp_dir.h"
#include "tv/backends/memorybackend.h"

namespace app {
namespace {

using namespace tv;

// What the frame's top line shows between its corners, icons and lines.
std::string titleShown(std::string top) {
    const std::string frame = "\xC9\xCD\xBB\xDA\xC4\xBF[]\xFE\x18\x12";
    std::replace_if(
        top.begin(), top.end(), [&](char c) { return frame.find(c) != std::string::npos; }, ' ');
    const size_t first = top.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return top.substr(first, top.find_last_not_of(' ') - first + 1);
}

// The line of a window of the kind asked for; 0 for any other view.
int lineOf(TView* view, bool busy) {
    if (busy) {
        auto* window = dynamic_cast<stats::TBusyWindow*>(view);
        return window != nullptr ? window->Node : 0;
    }
    auto* window = dynamic_cast<linewatch::TMultilineWindow*>(view);
    return window != nullptr ? window->Node : 0;
}

TEST(TiledTitles, EveryTiledWindowNamesItsLine) {
    struct Case {
        TPoint screen;
        bool busy;  // /BPH, else /VIEW
        std::string prefix;
        std::string suffix;  // the title of line n: prefix + n + suffix
    };
    const std::vector<Case> cases = {
        {{40, 12}, false, "", ""},
        {{80, 25}, false, "Node ", ""},
        {{132, 50}, false, "Multiline (Node ", ")"},
        {{40, 12}, true, "", ""},
        {{80, 25}, true, "Node ", ""},
        {{132, 50}, true, "Busy per Hour (Node ", ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) +
                     (c.busy ? " /BPH" : " /VIEW"));
        TempDir dir;
        StartupSite site;
        site.options.view = !c.busy;
        site.options.bph = c.busy;
        site.options.viewCount = site.options.bphCount = 10;
        for (auto& lineDir : site.settings.raLineDirs)
            lineDir = dir.path();
        TMemoryBackend backend{c.screen};
        TViewerApp app(backend, std::move(site));
        app.flushScreen();
        int windows = 0;
        app.deskTop()->forEach([&](TView* v) {
            const int line = lineOf(v, c.busy);
            if (line == 0) return;
            ++windows;
            const TPoint at = v->makeGlobal({0, 0});
            const std::string top =
                backend.row(at.y).substr(static_cast<size_t>(at.x), static_cast<size_t>(v->size.x));
            EXPECT_EQ(titleShown(top), c.prefix + std::to_string(line) + c.suffix) << top;
        });
        EXPECT_EQ(windows, 10);
    }
}

}  // namespace
}  // namespace app
