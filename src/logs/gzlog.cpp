/*
 * Reads a gzip log forward, line by line, through zlib. readLine lets fill top up the buffer, then
 * cuts a line off its front; position_ counts the unpacked bytes consumed.
 */
#include "logs/gzlog.h"

#include <zlib.h>

#include <cstring>

#include "fileio/untypedfile.h"

namespace logs {

bool isGzipFile(const std::string& name) {
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, name)) return false;
    unsigned char magic[2] = {0, 0};
    return file.read(magic, 2) == 2 && magic[0] == 0x1f && magic[1] == 0x8b;
}

GzLog::~GzLog() {
    if (file_ != nullptr) gzclose(static_cast<gzFile>(file_));
}

bool GzLog::open(const std::string& name) {
    // c_str() would end at the NUL and name another file.
    if (name.find('\0') != std::string::npos) return false;
    file_ = gzopen(name.c_str(), "rb");
    return file_ != nullptr;
}

int64_t GzLog::compressedPosition() const {
    return file_ != nullptr ? static_cast<int64_t>(gzoffset(static_cast<gzFile>(file_))) : 0;
}

bool GzLog::fill() {
    if (atEnd_ || file_ == nullptr) return false;
    // Moves the unread bytes to the front to make room for gzread behind them.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const int got = gzread(static_cast<gzFile>(file_), buffer_.data() + end_,
                           static_cast<unsigned>(buffer_.size() - end_));
    // A damaged or cut stream ends the log where it can no longer be read.
    if (got <= 0) {
        atEnd_ = true;
        return false;
    }
    end_ += static_cast<size_t>(got);
    return true;
}

bool GzLog::readLine(std::string_view& line) {
    // Gathers a full kMaxReadLine bytes unless the log ends first, so that a line is not cut short
    // where a read happened to stop.
    while (end_ - begin_ < uisupport::kMaxReadLine && fill()) {
    }
    const size_t consumed = uisupport::cutLfLine(buffer_.data() + begin_, end_ - begin_, line);
    if (consumed == 0) return false;
    begin_ += consumed;
    position_ += static_cast<int64_t>(consumed);
    return true;
}

// Moves by whole lines: with lines of 10 bytes, offset 15 stops at 20. An offset already passed
// succeeds without going back.
bool GzLog::skipTo(int64_t offset) {
    std::string_view line;
    while (position_ < offset) {
        if (!readLine(line)) return false;
    }
    return true;
}

}  // namespace logs
