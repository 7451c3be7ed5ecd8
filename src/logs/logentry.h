#pragma once
// One call found in a log: a McMail mail session or a RemoteAccess BBS visit.

#include <cstdint>
#include <string>
#include <string_view>

#include "logs/shortstring.h"

namespace logs {

enum LogKind : uint8_t {
    lkUnknown = 0,
    lkMailIn = 1,
    lkMailOut = 2,
    lkBBSCall = 3,
};

// Tag in the list line ("In ", "Out", "BBS", "?  ") and in the entry window title.
std::string_view kindListTag(uint8_t kind);
std::string_view kindWindowTag(uint8_t kind);

// The order of entries packed into three words: comparing the words as unsigned numbers
// one after the other gives exactly the order of compareEntries (year text, month number,
// day text, time text, node, Apart). Texts are packed big-endian and padded with zeros, each
// followed by its length, so that a text sorts before any longer text it begins.
struct LogSortKey {
    uint64_t w[3] = {0, 0, 0};

    bool operator==(const LogSortKey&) const = default;
};

// How a session of an IP mailer ended, and what it moved, as the mailer reports it.
enum SessionResult : uint8_t {
    srNone = 0,  // no report: a modem call, a BBS visit, or a session cut off
    srOK = 1,
    srFailed = 2,
};
struct SessionFigures {
    uint64_t bytesSent = 0;
    uint64_t bytesReceived = 0;
    uint32_t filesSent = 0;
    uint32_t filesReceived = 0;

    bool operator==(const SessionFigures&) const = default;
};

// " OK, S/R: 2/1 files (2500/300 bytes)"; empty without a result.
std::string sessionSummary(uint8_t result, const SessionFigures& figures);

class TLogEntry {
  public:
    TLogEntry(uint8_t fileIndex, uint8_t node) : FileIndex(fileIndex), Node(node) {}

    ShortString<35> Name;
    ShortString<13> Date;
    ShortString<8> Time;
    int64_t StartPos = 0;
    int64_t EndPos = 0;
    uint8_t Kind = lkUnknown;
    uint8_t FileIndex;
    uint8_t Node;
    uint8_t Result = srNone;
    // Tells apart the calls of one log that start in the same second on the same line (an
    // IP mailer runs several sessions at once): 0 for the others, which stay equal.
    uint16_t Apart = 0;
    SessionFigures Figures;

    // Computes the sort key from Date, Time and Node. The collection does it on insertion;
    // an entry's date, time and node must not change while it is in a collection.
    void updateSortKey();
    const LogSortKey& sortKey() const { return key_; }

    // Equal in every field; the sort key follows from them once both are up to date.
    friend bool operator==(const TLogEntry&, const TLogEntry&) = default;

  private:
    LogSortKey key_;
};

// The entry order from the texts themselves: -1, 0 or 1. Null sorts before any entry.
int compareEntries(const TLogEntry* a, const TLogEntry* b);
// The same order from the packed keys (both must be up to date).
inline int compareSortKeys(const LogSortKey& a, const LogSortKey& b) {
    for (int i = 0; i < 3; ++i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace logs

namespace logs {

// The entry's line in the log list: kind tag, node, date, time and name, separated by the
// vertical line 0xB3 without blanks ("In │3│17 Jun 97│10:00:20│Hans Mustermann").
std::string logListLine(const TLogEntry& entry);

}  // namespace logs
