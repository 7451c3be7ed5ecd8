#pragma once
// The calls as records for other programs (`--list-calls --format=csv|json`): per call its
// kind, line, date, time, name, log file and byte range, in UTF-8.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "logs/analysis.h"
#include "logs/logentrycollection.h"

namespace logs {

// One call's fields as both formats write them; texts in UTF-8.
struct CallRecord {
    std::string kind;                 // "In", "Out", "BBS" or "?"
    int line = 0;                     // the node
    std::optional<std::string> date;  // "1997-06-17"; none when the log gave no day
    std::string time;                 // as the log wrote it: "10:00:20"
    std::string name;
    std::string log;    // the log file, as it was opened
    int64_t start = 0;  // the call's first byte in the log
    int64_t end = 0;    // just behind its last byte
};

// The field names, in the order of the csv columns and the json members.
inline constexpr std::string_view kCallRecordFields[] = {"kind", "line", "date",  "time",
                                                         "name", "log",  "start", "end"};

// The texts of the log (code page 437) come as their Unicode characters; control bytes,
// NUL among them, stay the control characters they are.
CallRecord callRecordOf(const TLogEntry& entry, const FormatLogNames& logNames);

// RFC 4180: a header line of the field names, then a line per call, each ended by CR LF; a
// field holding a comma, a quote, CR or LF (or another control character) is quoted, its
// quotes doubled. A call without a date has an empty date field.
void writeCallsCsv(const TLogEntryCollection& entries, const FormatLogNames& logNames,
                   std::ostream& out);
// One JSON array of an object per call (a line each); line, start and end are numbers, a
// call without a date has the date null. Quotes, backslashes and control characters are
// escaped (\u00XX), so the output holds no control byte but its line ends.
void writeCallsJson(const TLogEntryCollection& entries, const FormatLogNames& logNames,
                    std::ostream& out);

}  // namespace logs
