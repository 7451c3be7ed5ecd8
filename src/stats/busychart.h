#pragma once
// The bar chart of one line's busy-per-hour percentages.

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "stats/timelog.h"
#include "tv/core/view.h"

namespace stats {

class TBusyChart : public tv::TView {
  public:
    // Loads the data of directory (empty or ending in "/") for the date today.
    TBusyChart(const tv::TRect& bounds, std::string directory, uint16_t node,
               const platform::LocalDateTime& today);
    void LoadTimeLog(const platform::LocalDateTime& today);
    void draw() override;

    uint16_t Node;
    std::string directory;
    HourPercentages Hours{};
};

}  // namespace stats
