#pragma once
// Which log an entry comes from, packed into its FileIndex: the formats' logs of node 1,
// then those of node 2, and so on, counted from 1 (McMail node n is 2n-1, RemoteAccess
// node n is 2n).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "logs/logformat.h"

namespace logs {

struct LogIdentity {
    size_t format;  // its place in logFormats()
    int node;       // 1..kMaxLogNodes
};

uint8_t fileIndexOf(LogIdentity log);
// The format's place in logFormats().
size_t formatIndexOf(const LogFormat& format);
// None for an index no log has.
std::optional<LogIdentity> logIdentityOf(int fileIndex);

}  // namespace logs
