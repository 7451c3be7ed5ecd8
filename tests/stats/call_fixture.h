#pragma once
// Calls for the calls-per-day tests: a source over entries the test makes.

#include <memory>
#include <string>
#include <vector>

#include "logs/logentry.h"
#include "stats/callsperday.h"

struct VectorCallSource : stats::CallSource {
    void forEachCall(const std::function<void(const logs::TLogEntry&)>& visit) const override {
        for (const auto& entry : entries)
            visit(*entry);
    }
    // count calls of the kind on the line, dated as the log writes it ("21 Dec 26").
    void add(const std::string& date, int line, uint8_t kind, int count = 1) {
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_unique<logs::TLogEntry>(1, static_cast<uint8_t>(line));
            entry->Date = date;
            entry->Kind = kind;
            entries.push_back(std::move(entry));
        }
    }

    std::vector<std::unique_ptr<logs::TLogEntry>> entries;
};
