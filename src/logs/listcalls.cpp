#include "logs/listcalls.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "logs/callrecords.h"
#include "platform/system.h"
#include "tv/text/cp437.h"

namespace logs {

namespace {

constexpr std::string_view kBar = "\u2502";  // 0xB3 of code page 437

// Code page 437 text as UTF-8 at out (up to 3 bytes a byte, see toUnicode); returns the end.
char* putCp437(char* out, std::string_view text) {
    for (const char ch : text) {
        const auto byte = static_cast<uint8_t>(ch);
        // Printable ASCII is itself; everything else takes the glyph the PC shows.
        if (byte >= 0x20 && byte < 0x7F) {
            *out++ = ch;
        } else {
            out = tv::cp437::putUtf8(out, tv::cp437::toUnicode(byte));
        }
    }
    return out;
}

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The list line (logListLine) of the entry in UTF-8 with its "\n", written at out.
char* putListLine(char* out, const TLogEntry& entry) {
    out = put(out, kindListTag(entry.Kind));
    out = put(out, kBar);
    char digits[3];
    int n = 0;
    unsigned node = entry.Node;
    do {
        digits[n++] = static_cast<char>('0' + node % 10);
        node /= 10;
    } while (node != 0);
    while (n > 0)
        *out++ = digits[--n];
    out = put(out, kBar);
    out = putCp437(out, entry.Date.view());
    out = put(out, kBar);
    out = putCp437(out, entry.Time.view());
    out = put(out, kBar);
    out = putCp437(out, entry.Name.view());
    *out++ = '\n';
    return out;
}

// The longest list line putListLine writes.
constexpr size_t kMaxListLine =
    3 + 4 * kBar.size() + 3 +
    3 * (decltype(TLogEntry::Date)::kMax + decltype(TLogEntry::Time)::kMax +
         decltype(TLogEntry::Name)::kMax) +
    1;

class ErrorLines : public AnalysisObserver {
  public:
    explicit ErrorLines(std::ostream& err) : err_(err) {}
    void emptyLog(const std::string& fileName) override {
        err_ << utf8(fileName) << " has a length of 0 bytes.\n";
    }
    void unreadableLog(const std::string& fileName, int error) override {
        err_ << utf8(fileName) << ": " << std::strerror(error) << '\n';
    }

  private:
    // The name as the list's texts go out: no byte of it reaches the terminal raw.
    static std::string utf8(const std::string& fileName) {
        std::string text;
        appendCp437AsUtf8(text, fileName);
        return text;
    }

    std::ostream& err_;
};

// The list lines of the entries in order: written a wave at a time, each wave's stretches of
// blocks put into text side by side.
void writeListLines(const TLogEntryCollection& entries, std::ostream& out) {
    constexpr size_t kStretchBlocks = 16;
    constexpr size_t kRoom = kStretchBlocks * TLogEntryCollection::kBlockMax * kMaxListLine;
    struct Text {
        // Room for the longest lines, left uninitialised: only what is written is resident.
        std::unique_ptr<char[]> room = std::make_unique_for_overwrite<char[]>(kRoom);
        size_t size = 0;
    };
    const auto& blocks = entries.blocks();
    const unsigned threads = platform::usableProcessors();
    std::vector<Text> texts(
        std::min<size_t>(2 * threads, (blocks.size() + kStretchBlocks - 1) / kStretchBlocks));
    for (size_t first = 0; first < blocks.size(); first += texts.size() * kStretchBlocks) {
        const size_t stretches =
            std::min(texts.size(), (blocks.size() - first + kStretchBlocks - 1) / kStretchBlocks);
        runSideBySide(
            stretches,
            [&](size_t s) {
                const size_t from = first + s * kStretchBlocks;
                const size_t to = std::min(blocks.size(), from + kStretchBlocks);
                char* end = texts[s].room.get();
                for (size_t b = from; b < to; ++b)
                    for (const auto& entry : blocks[b])
                        end = putListLine(end, *entry);
                texts[s].size = static_cast<size_t>(end - texts[s].room.get());
            },
            threads);
        for (size_t s = 0; s < stretches; ++s)
            out.write(texts[s].room.get(), static_cast<std::streamsize>(texts[s].size));
    }
    out.flush();
}

}  // namespace

void appendCp437AsUtf8(std::string& out, std::string_view text) {
    const size_t at = out.size();
    out.resize(at + 3 * text.size());
    char* const end = putCp437(out.data() + at, text);
    out.resize(static_cast<size_t>(end - out.data()));
}

size_t listCalls(const FormatLogNames& logNames, int maxNodes, const platform::LocalDateTime& today,
                 std::ostream& out, std::ostream& err, config::CallListFormat format) {
    TLogEntryCollection entries;
    ErrorLines errors(err);
    // A pattern's files as they are now, for the analysis and for naming a call's log.
    const FormatLogNames files = logFilesNow(logNames);
    analyzeLogs(files, maxNodes, today, entries, &errors);
    if (format != config::CallListFormat::text) {
        if (format == config::CallListFormat::csv)
            writeCallsCsv(entries, files, out);
        else
            writeCallsJson(entries, files, out);
        out.flush();
        return entries.count();
    }
    writeListLines(entries, out);
    return entries.count();
}

}  // namespace logs
