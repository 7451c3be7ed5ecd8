#pragma once
// Which log an entry comes from, packed into its FileIndex (from 1). The first two
// formats' logs interleave by node as they always have (McMail node n is 2n-1,
// RemoteAccess node n is 2n); each later format takes kMaxLogNodes indexes behind all of
// theirs, so registering a format changes no index entries already have.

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
