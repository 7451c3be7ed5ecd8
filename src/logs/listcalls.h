#pragma once
// `loglens --list-calls`: the calls of every log as the log list shows them, one a line,
// for the shell's tools.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "config/options.h"
#include "logs/analysis.h"

namespace logs {

// Code page 437 text as UTF-8 (0xB3 becomes U+2502, 0x81 U+00FC ...), appended to out.
void appendCp437AsUtf8(std::string& out, std::string_view text);

// Analyses the logs of nodes 1..maxNodes (format by format, see analysis.h) and writes the
// list line of every call in the list's order to out, in UTF-8, each ended by "\n" (or, in
// the csv or json format, the calls' records: callrecords.h). An empty
// log gives one line "<name> has a length of 0 bytes." on err, one that cannot be opened
// "<name>: <why>" ("No such file or directory").
// today: the date that dated-form calls take their year from. Returns the number of calls
// written.
size_t listCalls(const FormatLogNames& logNames, int maxNodes, const platform::LocalDateTime& today,
                 std::ostream& out, std::ostream& err,
                 config::CallListFormat format = config::CallListFormat::text);

}  // namespace logs
