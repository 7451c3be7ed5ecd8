#pragma once
// Logs compressed with gzip, as logrotate leaves the older ones (binkd.2.gz): read
// through zlib, line by line, with offsets into the uncompressed text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace logs {

// Whether the file begins as a gzip stream does.
bool isGzipFile(const std::string& name);

class GzLog {
  public:
    GzLog() = default;
    ~GzLog();
    GzLog(const GzLog&) = delete;
    GzLog& operator=(const GzLog&) = delete;

    bool open(const std::string& name);
    // The next line as fileReadLfLineView gives it (at most 255 bytes, ended by a LF, a
    // CR before it dropped), valid until the next read; false at the end or on damage.
    bool readLine(std::string_view& line);
    // Offset in the uncompressed text of the next line.
    int64_t position() const { return position_; }
    // Bytes of the compressed file read so far, for the progress.
    int64_t compressedPosition() const;
    // Reads on to the line that starts at offset (or the first behind it).
    bool skipTo(int64_t offset);

  private:
    bool fill();

    void* file_ = nullptr;  // gzFile
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    size_t begin_ = 0, end_ = 0;
    int64_t position_ = 0;
    bool atEnd_ = false;
};

}  // namespace logs
