#pragma once
// LogLineReader: the lines of a log exactly as FileReadLine returns them (at most 255
// bytes; a CR LF whose two bytes both lie within those ends the line before the CR and is
// consumed; at the end of the file, the rest), without copying them: each line is a view
// into a large read-ahead block. Analysing gigabytes of logs is bound by the cost per
// line, and FileReadLine copies every line into its string; the entry viewer still uses
// FileReadLine, and both cut a file into the same lines from any line start.

#include <cstdint>
#include <string_view>
#include <vector>

#include "uisupport/files.h"

namespace logs {

class LogLineReader {
  public:
    static constexpr size_t kMaxLine = 255;

    // Reads from the file's current position; the file must stay open while reading.
    // Blocks of 64 KiB read fastest here (larger ones fall out of the cache).
    explicit LogLineReader(uisupport::UntypedFile& file, size_t blockSize = 64 * 1024);

    // The next line, valid until the next call; false at the end of the file or on a read
    // error (then ioResult() is not 0).
    bool next(std::string_view& line, int64_t& lineBytes);
    // The offset just behind the last line returned.
    int64_t position() const { return position_; }
    int ioResult() const { return ioResult_; }

  private:
    bool fill();

    uisupport::UntypedFile& file_;
    size_t blockSize_;
    std::vector<char> buffer_;  // blockSize_ bytes and padding for the scanner
    size_t begin_ = 0;          // next unread byte
    size_t end_ = 0;            // bytes valid in buffer_
    bool eof_ = false;
    int ioResult_ = 0;
    int64_t position_ = 0;
};

}  // namespace logs
