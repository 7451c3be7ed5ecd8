#include "logs/linestarts.h"

#include <cstring>
#include <string>

#include "fileio/untypedfile.h"

namespace logs {

namespace {

// How far behind a nominal offset a certain line start is looked for.
constexpr int64_t kSearchBytes = 8 * 1024;

}  // namespace

size_t certainLineStart(std::string_view bytes) {
    // A CR LF pair at c' ends the line that holds it at c'+2, or, when the 255 bytes of
    // that line end on its CR, at c'+1. Either way the next line starts at c'+1 or c'+2,
    // and when the next pair's CR at c lies at most 253 bytes behind that start, the line
    // from there ends on that pair: c+2 begins a line.
    const char* base = bytes.data();
    const size_t size = bytes.size();
    size_t previous = std::string_view::npos;
    size_t i = 0;
    while (i + 1 < size) {
        const void* hit = std::memchr(base + i, '\r', size - 1 - i);
        if (hit == nullptr) break;
        const size_t cr = static_cast<size_t>(static_cast<const char*>(hit) - base);
        if (base[cr + 1] != '\n') {
            i = cr + 1;
            continue;
        }
        if (previous != std::string_view::npos && cr - previous <= uisupport::kMaxReadLine - 1)
            return cr + 2;
        previous = cr;
        i = cr + 2;
    }
    return std::string_view::npos;
}

size_t certainLfLineStart(std::string_view bytes) {
    // A read from a line start before the LF takes it within its 255 bytes or stops short
    // of it and goes on from there; either way a line ends on the LF.
    const size_t lf = bytes.find('\n');
    return lf == std::string_view::npos ? std::string_view::npos : lf + 1;
}

std::vector<int64_t> pieceStarts(uisupport::UntypedFile& file, int64_t from, int64_t size,
                                 const std::vector<int64_t>& nominal, const LineReading& lines) {
    std::vector<int64_t> starts{from};
    std::string window(static_cast<size_t>(kSearchBytes), '\0');
    for (const int64_t at : nominal) {
        if (at <= starts.back() || at >= size) continue;
        if (!file.seek(at)) break;
        const int64_t got = file.read(window.data(), kSearchBytes);
        if (got <= 0) break;
        const size_t found =
            lines.certainStart(std::string_view(window.data(), static_cast<size_t>(got)));
        if (found == std::string_view::npos) continue;
        const int64_t start = at + static_cast<int64_t>(found);
        if (start < size) starts.push_back(start);
    }
    return starts;
}

}  // namespace logs
