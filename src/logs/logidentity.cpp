#include "logs/logidentity.h"

#include <algorithm>

#include "logs/analysis.h"

namespace logs {

uint8_t fileIndexOf(LogIdentity log) {
    const size_t formats = logFormats().size();
    return static_cast<uint8_t>(static_cast<size_t>(log.node - 1) * formats + log.format + 1);
}

size_t formatIndexOf(const LogFormat& format) {
    const auto& formats = logFormats();
    return static_cast<size_t>(std::find(formats.begin(), formats.end(), &format) -
                               formats.begin());
}

std::optional<LogIdentity> logIdentityOf(int fileIndex) {
    const auto formats = static_cast<int>(logFormats().size());
    if (fileIndex < 1 || fileIndex > formats * kMaxLogNodes) return std::nullopt;
    return LogIdentity{static_cast<size_t>((fileIndex - 1) % formats),
                       (fileIndex - 1) / formats + 1};
}

}  // namespace logs
