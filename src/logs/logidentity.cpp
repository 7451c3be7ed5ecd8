/*
 * Converts a log's format and place into the one-byte index its calls carry, and back. The two
 * directions are inverses over the same constants, so a change to the packing in one must be made
 * in the other.
 */
#include "logs/logidentity.h"

#include <algorithm>

#include "logs/analysis.h"

namespace logs {

namespace {

constexpr int kPairedFormats = 2;
constexpr int kPairedIndexes = kPairedFormats * kMaxLogNodes;

constexpr int kLaterIndexes = static_cast<int>(kMaxPatternLogs);

}  // namespace

// Format 1 at place 2 gives 2 * 2 + 1 + 1 = 6; logIdentityOf(6) takes 5 % 2 = 1 and 5 / 2 = 2 back
// out.
uint8_t fileIndexOf(LogIdentity log) {
    const auto format = static_cast<int>(log.format);
    const auto place = static_cast<int>(log.place);
    const int index = format < kPairedFormats
                          ? place * kPairedFormats + format + 1
                          : kPairedIndexes + (format - kPairedFormats) * kLaterIndexes + place + 1;
    static_assert(kPairedIndexes + 3 * kLaterIndexes <= UINT8_MAX, "room for three more formats");
    return static_cast<uint8_t>(index);
}

size_t formatIndexOf(const LogFormat& format) {
    const auto& formats = logFormats();
    // Compared by address; a descriptor that is not registered yields logFormats().size().
    return static_cast<size_t>(std::find(formats.begin(), formats.end(), &format) -
                               formats.begin());
}

std::optional<LogIdentity> logIdentityOf(int fileIndex) {
    if (fileIndex < 1) return std::nullopt;
    const int i = fileIndex - 1;
    const bool paired = i < kPairedIndexes;
    const int format =
        paired ? i % kPairedFormats : kPairedFormats + (i - kPairedIndexes) / kLaterIndexes;
    const int place = paired ? i / kPairedFormats : (i - kPairedIndexes) % kLaterIndexes;
    // An index in the range of a format not yet registered names no log.
    if (static_cast<size_t>(format) >= logFormats().size()) return std::nullopt;
    return LogIdentity{static_cast<size_t>(format), static_cast<size_t>(place)};
}

}  // namespace logs
