/*
 * Hands the lines of one call to a sink, from StartPos until EndPos, the end of the file or a read
 * error.
 */
#include "logs/entrylines.h"

namespace logs {

void byteRangeLines(uisupport::UntypedFile& log, const TLogEntry& entry,
                    const EntryLineSink& line) {
    if (!log.seek(entry.StartPos)) return;
    std::string text;
    while (!log.eof() && log.position() < entry.EndPos) {
        const int64_t before = log.position();
        uisupport::FileReadLine(text, log);
        // A read that does not advance would loop forever.
        if (log.ioResult() != 0 || log.position() <= before) break;
        line(text);
    }
}

}  // namespace logs
