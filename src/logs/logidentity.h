#pragma once
// Which log an entry comes from, packed into its FileIndex (from 1): the log's format and
// its place in the format's list of logs. The first two formats have a place per node and
// interleave by node as they always have (McMail node n is 2n-1, RemoteAccess node n is
// 2n); each later format takes kMaxPatternLogs indexes behind all of theirs, so
// registering a format changes no index entries already have.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "logs/logformat.h"

namespace logs {

struct LogIdentity {
    size_t format;  // its place in logFormats()
    size_t place;   // in the format's logs; node n is place n-1 in the first two formats
};

uint8_t fileIndexOf(LogIdentity log);
// The format's place in logFormats().
size_t formatIndexOf(const LogFormat& format);
// None for an index no log has.
std::optional<LogIdentity> logIdentityOf(int fileIndex);

}  // namespace logs
