#include "fileio/untypedfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sitedir.h"

namespace uisupport {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kPadding = 16;  // the line scanner may read this far behind the valid bytes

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

void UntypedFile::dropBuffer() {
    bufferPos_ = 0;
    bufferEnd_ = 0;
}

void UntypedFile::close() {
    file_.close();
    dropBuffer();
    pos_ = 0;
    ioResult_ = 0;
}

// Keeps the unread bytes, moves them to the front and reads behind them as much
// as fits. False when nothing new arrived (end of file or an error).
bool UntypedFile::fill() {
    if (!file_.isOpen()) {
        ioResult_ = EBADF;
        return false;
    }
    if (buffer_.size() < kBufferSize + kPadding) buffer_.resize(kBufferSize + kPadding);
    if (bufferPos_ > 0) {
        const size_t left = bufferEnd_ - bufferPos_;
        if (left > 0) std::memmove(buffer_.data(), buffer_.data() + bufferPos_, left);
        bufferPos_ = 0;
        bufferEnd_ = left;
    }
    const int64_t n =
        file_.read(buffer_.data() + bufferEnd_, static_cast<int64_t>(kBufferSize - bufferEnd_));
    if (n < 0) {
        ioResult_ = file_.error();
        return false;
    }
    bufferEnd_ += static_cast<size_t>(n);
    return n > 0;
}

bool UntypedFile::eof() {
    if (bufferPos_ < bufferEnd_) return false;
    return !fill();  // no size query per line: the read-ahead answers it
}

int64_t UntypedFile::position() const {
    return file_.isOpen() ? pos_ : -1;
}

int64_t UntypedFile::size() const {
    return file_.size();
}

bool UntypedFile::seek(int64_t position) {
    if (!file_.isOpen() || position < 0) {
        ioResult_ = file_.isOpen() ? EINVAL : EBADF;
        return false;
    }
    // Within the read-ahead only the buffer index moves (logs only grow, so the
    // bytes there are still what the file holds).
    const int64_t bufferStart = pos_ - static_cast<int64_t>(bufferPos_);
    if (bufferEnd_ > 0 && position >= bufferStart &&
        position <= bufferStart + static_cast<int64_t>(bufferEnd_)) {
        bufferPos_ = static_cast<size_t>(position - bufferStart);
        pos_ = position;
        ioResult_ = 0;
        return true;
    }
    dropBuffer();
    if (!file_.seek(position)) {
        ioResult_ = file_.error();
        // The file's own position is unchanged: keep pos_ in step with it.
        const int64_t actual = file_.position();
        if (actual >= 0) pos_ = actual;
        return false;
    }
    pos_ = position;
    ioResult_ = 0;
    return true;
}

int64_t UntypedFile::read(void* buffer, int64_t count) {
    if (!file_.isOpen() || count < 0) {
        ioResult_ = file_.isOpen() ? EINVAL : EBADF;
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    const size_t fromBuffer = std::min(static_cast<size_t>(count), bufferEnd_ - bufferPos_);
    if (fromBuffer > 0) std::memcpy(out, buffer_.data() + bufferPos_, fromBuffer);
    bufferPos_ += fromBuffer;
    pos_ += static_cast<int64_t>(fromBuffer);
    int64_t done = static_cast<int64_t>(fromBuffer);
    if (done < count) {
        const int64_t n = file_.read(out + done, count - done);
        if (n < 0) {
            ioResult_ = file_.error();
            return done > 0 ? done : -1;
        }
        done += n;
        pos_ += n;
    }
    ioResult_ = 0;
    return done;
}

bool UntypedFile::write(std::string_view bytes) {
    if (!file_.isOpen()) {
        ioResult_ = EBADF;
        return false;
    }
    if (bufferPos_ < bufferEnd_ && !file_.seek(pos_)) {
        // The file is ahead by the unread read-ahead: bring it back first.
        ioResult_ = file_.error();
        return false;
    }
    dropBuffer();
    if (!file_.write(bytes.data(), static_cast<int64_t>(bytes.size()))) {
        ioResult_ = file_.error();
        const int64_t actual = file_.position();
        if (actual >= 0) pos_ = actual;
        return false;
    }
    pos_ += static_cast<int64_t>(bytes.size());
    ioResult_ = 0;
    return true;
}

bool UntypedFile::opened(bool ok) {
    if (!ok) {
        ioResult_ = file_.error();
        return false;
    }
    const int64_t pos = file_.position();
    pos_ = pos < 0 ? 0 : pos;
    ioResult_ = 0;
    return true;
}

bool fileOpen(UntypedFile& file, const std::string& name, platform::OpenMode mode) {
    file.close();
    return file.opened(file.file_.open(name, mode));
}

void fileAdopt(UntypedFile& file, platform::File opened) {
    file.close();
    file.file_ = std::move(opened);
    file.opened(true);
}

bool fileOpenSite(UntypedFile& file, const std::string& name, platform::OpenMode mode) {
    file.close();
    return file.opened(platform::openSiteFile(file.file_, name, mode));
}

bool FileOpenWrite(UntypedFile& file, const std::string& name) {
    return fileOpen(file, name, platform::OpenMode::Write);
}

bool FileOpenRead(UntypedFile& file, const std::string& name) {
    return fileOpen(file, name, platform::OpenMode::Read);
}

bool FileOpenAppend(UntypedFile& file, const std::string& name) {
    return fileOpen(file, name, platform::OpenMode::Append);
}

bool fileReadLineView(std::string_view& line, UntypedFile& file) {
    file.ioResult_ = 0;
    while (file.bufferEnd_ - file.bufferPos_ < kMaxReadLine && file.fill()) {
    }
    const size_t take = std::min(file.bufferEnd_ - file.bufferPos_, kMaxReadLine);
    if (take == 0) {
        line = {};  // end of file (or an error in ioResult)
        return false;
    }
    const char* start = file.buffer_.data() + file.bufferPos_;
    size_t length = take;
    size_t consumed = take;
    // A CR LF ends the line only when both bytes lie within the bytes taken.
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
    file.bufferPos_ += consumed;
    file.pos_ += static_cast<int64_t>(consumed);
    return true;
}

size_t cutLfLine(const char* start, size_t available, std::string_view& line) {
    const size_t take = std::min(available, kMaxReadLine);
    size_t length = take;
    size_t consumed = take;
    if (const void* lf = std::memchr(start, '\n', take)) {
        length = static_cast<size_t>(static_cast<const char*>(lf) - start);
        consumed = length + 1;
        if (length > 0 && start[length - 1] == '\r') --length;
    }
    line = std::string_view(start, length);
    return consumed;
}

bool fileReadLfLineView(std::string_view& line, UntypedFile& file) {
    file.ioResult_ = 0;
    while (file.bufferEnd_ - file.bufferPos_ < kMaxReadLine && file.fill()) {
    }
    const size_t consumed =
        cutLfLine(file.buffer_.data() + file.bufferPos_, file.bufferEnd_ - file.bufferPos_, line);
    if (consumed == 0) return false;
    file.bufferPos_ += consumed;
    file.pos_ += static_cast<int64_t>(consumed);
    return true;
}

void FileReadLine(std::string& line, UntypedFile& file) {
    std::string_view view;
    fileReadLineView(view, file);
    line.assign(view);
}

bool FileWriteStr(UntypedFile& file, std::string_view text) {
    return file.write(text);
}

bool FileWriteLine(UntypedFile& file, std::string_view text) {
    // One write call, so a reader never sees the line without its end.
    std::string bytes;
    bytes.reserve(text.size() + 2);
    bytes.append(text);
    bytes.append("\r\n");
    return file.write(bytes);
}

}  // namespace uisupport
