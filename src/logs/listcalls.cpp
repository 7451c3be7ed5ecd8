#include "logs/listcalls.h"

#include <cstring>
#include <vector>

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

}  // namespace

void appendCp437AsUtf8(std::string& out, std::string_view text) {
    const size_t at = out.size();
    out.resize(at + 3 * text.size());
    char* const end = putCp437(out.data() + at, text);
    out.resize(static_cast<size_t>(end - out.data()));
}

size_t listCalls(const FormatLogNames& logNames, int maxNodes, const platform::LocalDateTime& today,
                 std::ostream& out, std::ostream& err) {
    TLogEntryCollection entries;
    ErrorLines errors(err);
    analyzeLogs(logFilesNow(logNames), maxNodes, today, entries, &errors);

    // The entries lie all over the heap (each log's worker made its own): fetching those a
    // few lines ahead hides most of the waiting for memory.
    constexpr int kAhead = 16;
    auto ahead = entries.begin();
    for (int i = 0; i < kAhead && ahead != entries.end(); ++i)
        ++ahead;
    constexpr size_t kBlock = 1 << 16;
    std::vector<char> buffer(kBlock + kMaxListLine);
    char* const begin = buffer.data();
    char* end = begin;
    for (const TLogEntry& entry : entries) {
        if (ahead != entries.end()) {
            const auto* p = reinterpret_cast<const char*>(&*ahead);
            __builtin_prefetch(p);
            __builtin_prefetch(p + sizeof(TLogEntry) - 1);
            ++ahead;
        }
        end = putListLine(end, entry);
        if (static_cast<size_t>(end - begin) >= kBlock) {
            out.write(begin, end - begin);
            end = begin;
        }
    }
    out.write(begin, end - begin);
    out.flush();
    return entries.count();
}

}  // namespace logs
