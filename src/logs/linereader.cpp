#include "logs/linereader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace logs {

namespace {

constexpr size_t kPadding = 16;  // the scanner may read this far behind the valid bytes

// The first CR in [p, limit), or null. May read up to 15 bytes behind limit.
inline const char* findCr(const char* p, const char* limit) {
#if defined(__SSE2__)
    // Most lines are short: a call to memchr per line costs more than the scan itself.
    const __m128i cr = _mm_set1_epi8('\r');
    for (; p < limit; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)));
        if (mask != 0) {
            const char* hit = p + __builtin_ctz(mask);
            return hit < limit ? hit : nullptr;
        }
    }
    return nullptr;
#else
    return static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(limit - p)));
#endif
}

}  // namespace

LogLineReader::LogLineReader(uisupport::UntypedFile& file, size_t blockSize)
    : file_(file),
      blockSize_(std::max(blockSize, 4 * kMaxLine)),
      buffer_(blockSize_ + kPadding),
      position_(file.position()) {}

// Moves the unread bytes to the front and reads behind them.
bool LogLineReader::fill() {
    if (eof_) return false;
    if (begin_ > 0) {
        const size_t left = end_ - begin_;
        if (left > 0) std::memmove(buffer_.data(), buffer_.data() + begin_, left);
        begin_ = 0;
        end_ = left;
    }
    const int64_t n = file_.read(buffer_.data() + end_, static_cast<int64_t>(blockSize_ - end_));
    if (n < 0) {
        ioResult_ = file_.ioResult();
        eof_ = true;
        return false;
    }
    if (n == 0) eof_ = true;
    end_ += static_cast<size_t>(n);
    return n > 0;
}

bool LogLineReader::next(std::string_view& line, int64_t& lineBytes) {
    // As FileReadLine: a line is cut from the next 255 bytes, or from what is left at the
    // end of the file.
    while (end_ - begin_ < kMaxLine && fill()) {
    }
    const size_t take = std::min(end_ - begin_, kMaxLine);
    if (take == 0) return false;
    const char* start = buffer_.data() + begin_;
    size_t length = take;
    size_t consumed = take;
    for (const char* p = start;;) {
        const char* cr = findCr(p, start + take - 1);
        if (cr == nullptr) break;
        if (cr[1] == '\n') {
            length = static_cast<size_t>(cr - start);
            consumed = length + 2;
            break;
        }
        p = cr + 1;
    }
    line = std::string_view(start, length);
    lineBytes = static_cast<int64_t>(consumed);
    begin_ += consumed;
    position_ += lineBytes;
    return true;
}

}  // namespace logs
