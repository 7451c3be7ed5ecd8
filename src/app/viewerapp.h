#pragma once
// The application object: menus, status line, the command table and the idle refresh.

#include <cstdint>
#include <string>

#include "tv/menu.h"
#include "uisupport/extapplication.h"

namespace app {

class TViewerApp : public uisupport::TExtApplication {
public:
    explicit TViewerApp(tv::TBackend& backend);

    void handleEvent(tv::TEvent& event) override;
    void idle() override;

    // The node number the user types into an input box titled title; 0 for none.
    uint16_t AskNode(const std::string& title);
    // Hands the terminal to the command processor (interactive for an empty command).
    void RunShell(const std::string& command);
    void showAbout();

    uint16_t MaxNodes = 10;
    uint16_t IdleDelay = 0;
    int32_t LastRefresh = 0;

    static std::unique_ptr<tv::TMenuBar> initMenuBar(const tv::TRect& extent);
    static std::unique_ptr<tv::TStatusLine> initStatusLine(const tv::TRect& extent);
};

}  // namespace app
