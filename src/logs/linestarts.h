#pragma once
// Where a log can be cut so that pieces read on their own give exactly the lines of one
// sequential read. The reader takes at most 255 bytes per line and only a CR LF that lies
// within them ends the line, so a line start depends on every line before it; but behind
// two CR LF pairs close together every reader, from whatever line start it came, is at
// the same place.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fileio/untypedfile.h"

namespace logs {

// In bytes taken from anywhere in a file: the index of the first position where every
// sequential read of that file begins a line; npos when the bytes show none for sure.
size_t certainLineStart(std::string_view bytes);
// The same for lines ended by LF: every read that passes a LF ends a line on it.
size_t certainLfLineStart(std::string_view bytes);

// How a format's lines end: the reader of its lines and where they surely start.
struct LineReading {
    bool (*read)(std::string_view& line, uisupport::UntypedFile& file);
    size_t (*certainStart)(std::string_view bytes);
};
// DOS programs end their lines with CR LF (FileReadLine), Unix programs with LF.
inline constexpr LineReading kCrLfLines{uisupport::fileReadLineView, certainLineStart};
inline constexpr LineReading kLfLines{uisupport::fileReadLfLineView, certainLfLineStart};

// The starts of the pieces of bytes from..size of a log, from a line start: from, then each
// nominal offset (ascending) moved forward to a certain line start close behind it. A nominal
// offset without one near (long lines without CR LF) gives no piece: its bytes stay with the piece
// before.
std::vector<int64_t> pieceStarts(uisupport::UntypedFile& file, int64_t from, int64_t size,
                                 const std::vector<int64_t>& nominal,
                                 const LineReading& lines = kCrLfLines);

}  // namespace logs
