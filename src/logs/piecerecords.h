#pragma once
// The lines of one piece of a log that an analyser must see, kept compactly with their
// offsets, and the reading of a piece into them. Replayed in file order into the
// unchanged machine, with the bytes of the lines left out given as empty lines of the
// same length, they give the entries of feeding it every line.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/untypedfile.h"

namespace logs {

class PieceRecords {
  public:
    // A line that starts at offset and took bytes in the file.
    void add(int64_t offset, int64_t bytes, std::string_view line) {
        records_.push_back({offset, text_.size(), static_cast<uint16_t>(bytes),
                            static_cast<uint8_t>(line.size()), false});
        text_.append(line);
    }
    // Leaves out the line added index-th (from 0): the replay gives its bytes as bytes.
    void drop(size_t index) { records_[index].dropped = true; }
    // Takes back the line added last.
    void dropLast() {
        text_.resize(records_.back().text);
        records_.pop_back();
    }
    size_t size() const { return records_.size(); }
    void clear() {
        records_.clear();
        text_.clear();
    }

    // Feeds the lines that start in [from, to) to machine, which stands at offset from,
    // and the bytes up to to behind them; returns where the machine stands then.
    template <class Machine>
    int64_t replay(Machine& machine, int64_t from, int64_t to) const {
        int64_t at = from;
        auto r = std::lower_bound(records_.begin(), records_.end(), from,
                                  [](const Record& a, int64_t o) { return a.offset < o; });
        for (; r != records_.end() && r->offset < to; ++r) {
            if (r->dropped) continue;
            if (r->offset > at) machine.feed({}, r->offset - at);
            machine.feed(std::string_view(text_.data() + r->text, r->length), r->bytes);
            at = r->offset + r->bytes;
        }
        if (to > at) {
            machine.feed({}, to - at);
            at = to;
        }
        return at;
    }

  private:
    struct Record {
        int64_t offset;
        size_t text;  // index of its bytes in text_
        uint16_t bytes;
        uint8_t length;  // a line of the reader is at most kMaxReadLine bytes
        bool dropped = false;
    };
    static_assert(uisupport::kMaxReadLine <= UINT8_MAX);
    std::vector<Record> records_;
    std::string text_;
};

// Whether the line just read ended with its line end (CR LF, or LF): whatever is appended to
// the file, a read from its start gives it again, and the next line starts behind it. A
// line cut at the reader's length or by the end of the file took just its own bytes.
inline bool endedLine(std::string_view line, int64_t bytes) {
    return bytes > static_cast<int64_t>(line.size());
}

// Reads the lines that start in [from, to) of file with the new sieve into out; returns
// the offset behind the last line read: to, unless the file ended (or failed) before.
// settled: behind the last line that ended with CR LF (from when none did).
// read: the reader of the log's lines (FileReadLine's by default).
template <class Sieve>
int64_t readPiece(uisupport::UntypedFile& file, int64_t from, int64_t to, Sieve& sieve,
                  PieceRecords& out, const std::atomic<bool>& stop, int64_t& settled,
                  bool (*read)(std::string_view&,
                               uisupport::UntypedFile&) = uisupport::fileReadLineView) {
    settled = from;
    if (!file.seek(from)) return from;
    std::string_view line;
    int64_t position = from;
    while (position < to && read(line, file)) {
        const int64_t next = file.position();
        sieve.take(line, position, next - position, out);
        if (endedLine(line, next - position)) settled = next;
        position = next;
        if (stop.load(std::memory_order_relaxed)) break;
    }
    return position;
}

}  // namespace logs
