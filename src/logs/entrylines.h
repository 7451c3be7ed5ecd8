#pragma once
// Reading the lines of one call from its log, as the viewer shows them.

#include <functional>
#include <string>

#include "fileio/untypedfile.h"
#include "logs/logentry.h"

namespace logs {

using EntryLineSink = std::function<void(std::string line)>;

// The lines of the entry's byte range, for a format that writes one call at a time:
// reading stops at the first line that starts at or behind EndPos, so a range ending
// inside a line shows that whole line.
void byteRangeLines(uisupport::UntypedFile& log, const TLogEntry& entry, const EntryLineSink& line);

}  // namespace logs
