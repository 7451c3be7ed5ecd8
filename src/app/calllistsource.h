#pragma once
// The calls of the call list, for the charts drawn from it.

#include <memory>

#include "logs/logentrycollection.h"
#include "stats/callsperday.h"

namespace app {

// Asks the collection anew each time: Ctrl+F3 may replace it, and before the logs are
// read there is none (no calls).
class CallListSource : public stats::CallSource {
  public:
    explicit CallListSource(const std::unique_ptr<logs::TLogEntryCollection>& entries)
        : entries_(entries) {}
    void forEachCall(const std::function<void(const logs::TLogEntry&)>& visit) const override {
        if (entries_ == nullptr) return;
        for (const logs::TLogEntry& entry : *entries_)
            visit(entry);
    }

  private:
    const std::unique_ptr<logs::TLogEntryCollection>& entries_;
};

}  // namespace app
