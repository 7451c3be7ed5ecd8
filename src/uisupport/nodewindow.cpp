#include "uisupport/nodewindow.h"

#include <string>

#include "tv/core/keys.h"

namespace uisupport {

using namespace tv;

namespace {
std::string titleOf(const std::string& name, int32_t node) {
    return name + " (Node " + std::to_string(node) + ")";
}
}  // namespace

TNodeWindow::TNodeWindow(const TRect& bounds, const std::string& name, const std::string& shortName,
                         int32_t node)
    : TWindow(bounds, titleOf(name, node), wnNoNumber) {
    // Tiled side by side the windows differ in their line only: that stays.
    shortTitles = {titleOf(shortName, node), "Node " + std::to_string(node), std::to_string(node)};
    // A close naming this window reaches it also while another one is selected.
    options |= ofPostProcess;
}

TNodeWindow::TNodeWindow(const TRect& bounds, const std::string& title)
    : TWindow(bounds, title, wnNoNumber) {
    options |= ofPostProcess;
}

void TNodeWindow::queueClose() {
    putEvent(TEvent::command(evCommand, cmClose, this));
}

// Post-processing also brings the window commands that the selected window left;
// they are not meant for this one unless they name it.
bool TNodeWindow::foreignWindowCommand(const TEvent& event) const {
    if (event.what != evCommand || (state & sfSelected) || event.message.infoPtr == this)
        return false;
    const uint16_t command = event.message.command;
    return command == cmClose || command == cmZoom || command == cmResize;
}

void TNodeWindow::handleEvent(TEvent& event) {
    if (foreignWindowCommand(event)) return;
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
        clearEvent(event);
        queueClose();
        return;
    }
    if (event.what == evMouseDown && (event.mouse.buttons & mbRightButton)) {
        while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        }
        clearEvent(event);
        queueClose();
        return;
    }
    TWindow::handleEvent(event);
}

std::vector<KeyAction> nodeWindowKeys(std::vector<KeyAction> own) {
    std::vector<KeyAction> keys = logKeys(true);
    keys.push_back(helpKey());
    for (KeyAction& key : own)
        keys.push_back(std::move(key));
    keys.push_back({"Esc, right click", "Close the window.", "Close", tv::kbEsc, 0, "Esc"});
    keys.push_back({"Tab", "The next window (Shift+Tab the previous one)."});
    keys.push_back(exitKey(true));
    return keys;
}

}  // namespace uisupport
