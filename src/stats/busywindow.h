#pragma once
// One line's busy-per-hour window.

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "uisupport/keytable.h"
#include "uisupport/nodewindow.h"

namespace stats {

class TBusyChart;

// Sent to the desktop with command = node: that node's window answers.
inline constexpr uint16_t evFindBphWindow = 0x301;

// Its keys, for the help, the status line and the manual.
const uisupport::HelpPage& busyWindowPage();

class TBusyWindow : public uisupport::TNodeWindow {
  public:
    TBusyWindow(const tv::TRect& bounds, uint16_t findClass, const std::string& directory,
                uint16_t node, const platform::LocalDateTime& today);
    void handleEvent(tv::TEvent& event) override;
    // Reads the data again, from directory.
    void Reload(const std::string& directory, const platform::LocalDateTime& today);

    uint16_t findClass;
    uint16_t Node;
    TBusyChart* chart = nullptr;
};

}  // namespace stats
