#include "tv/core/palettes.h"

namespace tv {

namespace {
// Dialog entries 32-63 of the application palette follow the order of cpDialog.
const TPalette kColor = std::string(
    "\x71"                                  // 1 desktop
    "\x70\x78\x74\x20\x28\x24"              // 2-7 menu: normal, disabled, shortcut, selected...
    "\x17\x1F\x1A\x31\x31\x1E\x71\x1F"      // 8-15 blue window
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F"      // 16-23 cyan window
    "\x70\x7F\x7A\x13\x13\x70\x7F\x7E"      // 24-31 grey window
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E"  // 32-40 dialog frame, scroll bar, text, label
    "\x20\x2B\x2F\x78\x2E\x70"              // 41-46 button
    "\x30\x3F\x3E"                          // 47-49 cluster
    "\x1F\x2F\x1A"                          // 50-52 input line
    "\x20\x72\x31\x31"                      // 53-56 history
    "\x30\x2F\x3E\x31"                      // 57-60 list viewer
    "\x13\x38\x00"                          // 61-63 info pane, disabled cluster, reserved
    "\x1F\x71\x1E\x13",                     // 64-67 list viewer in a blue window
    67);

// Monochrome: 0x07 normal, 0x0F bold, 0x70 reverse, 0x7F bold reverse, 0x09 bold
// underline. Whatever must stand out (a focused button against the default one, an
// input line's selection) differs from its neighbours in one of these.
const TPalette kMonochrome = std::string(
    "\x70"
    "\x70\x07\x7F\x07\x07\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x70\x7F\x7F\x70\x07\x70\x07\x0F"
    "\x70\x7F\x7F\x70\x07\x70\x70\x7F\x7F"
    "\x07\x0F\x09\x07\x70\x07"  // button: normal, default, focused underlined
    "\x70\x0F\x7F"              // cluster: focused item and shortcuts bold
    "\x07\x70\x0F"              // input line: selection reversed
    "\x70\x07\x70\x70"
    "\x70\x07\x0F\x70"
    "\x07\x07\x00"
    "\x07\x70\x0F\x07",
    67);

const TPalette kDialog = [] {
    TPalette p;
    for (int i = 32; i <= 63; ++i)
        p.push_back(static_cast<char>(i));
    return p;
}();

// The window's eight entries from firstEntry on, the list viewer's four from listEntry.
TPalette windowPalette(int firstEntry, int listEntry) {
    TPalette p(29, '\0');
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<char>(firstEntry + i);
    for (int i = 0; i < 4; ++i)
        p[25 + i] = static_cast<char>(listEntry + i);
    return p;
}

constexpr int kDialogList = 57;
const TPalette kBlueWindow = windowPalette(8, 64);
const TPalette kCyanWindow = windowPalette(16, kDialogList);
const TPalette kGrayWindow = windowPalette(24, kDialogList);
}  // namespace

const TPalette& appPalette(TAppPalette kind) {
    return kind == TAppPalette::color ? kColor : kMonochrome;
}

const TPalette& cpDialog() {
    return kDialog;
}

const TPalette& cpBlueWindow() {
    return kBlueWindow;
}

const TPalette& cpCyanWindow() {
    return kCyanWindow;
}

const TPalette& cpGrayWindow() {
    return kGrayWindow;
}

}  // namespace tv
