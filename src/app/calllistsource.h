#pragma once
// The calls of the call list, for the charts drawn from it.

#include <memory>

#include "logs/callfilter.h"
#include "logs/logentrycollection.h"
#include "stats/callsperday.h"

namespace app {

// The calls the list shows: those that pass its filter. Asks the collection anew each
// time: Ctrl+F3 may replace it, and before the logs are read there is none (no calls).
class CallListSource : public stats::CallSource {
  public:
    CallListSource(const std::unique_ptr<logs::TLogEntryCollection>& entries,
                   const logs::CallFilter& filter)
        : entries_(entries), filter_(filter) {}
    void forEachCall(const std::function<void(const logs::TLogEntry&)>& visit) const override {
        if (entries_ == nullptr) return;
        for (const logs::TLogEntry& entry : *entries_)
            if (filter_.passes(entry)) visit(entry);
    }

  private:
    const std::unique_ptr<logs::TLogEntryCollection>& entries_;
    const logs::CallFilter& filter_;
};

}  // namespace app
