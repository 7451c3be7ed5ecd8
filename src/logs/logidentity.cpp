#include "logs/logidentity.h"

#include <algorithm>

#include "logs/analysis.h"

namespace logs {

namespace {

constexpr int kPairedFormats = 2;
constexpr int kPairedIndexes = kPairedFormats * kMaxLogNodes;

}  // namespace

uint8_t fileIndexOf(LogIdentity log) {
    const auto format = static_cast<int>(log.format);
    const int index = format < kPairedFormats
                          ? (log.node - 1) * kPairedFormats + format + 1
                          : kPairedIndexes + (format - kPairedFormats) * kMaxLogNodes + log.node;
    return static_cast<uint8_t>(index);
}

size_t formatIndexOf(const LogFormat& format) {
    const auto& formats = logFormats();
    return static_cast<size_t>(std::find(formats.begin(), formats.end(), &format) -
                               formats.begin());
}

std::optional<LogIdentity> logIdentityOf(int fileIndex) {
    if (fileIndex < 1) return std::nullopt;
    const int i = fileIndex - 1;
    const bool paired = i < kPairedIndexes;
    const int format =
        paired ? i % kPairedFormats : kPairedFormats + (i - kPairedIndexes) / kMaxLogNodes;
    const int node = paired ? i / kPairedFormats + 1 : (i - kPairedIndexes) % kMaxLogNodes + 1;
    if (static_cast<size_t>(format) >= logFormats().size()) return std::nullopt;
    return LogIdentity{static_cast<size_t>(format), node};
}

}  // namespace logs
