#include "logs/listcalls.h"

#include "tv/cp437.h"

namespace logs {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::string_view kBar = "\u2502";  // 0xB3 of code page 437

void appendNumber(std::string& out, unsigned value) {
    char digits[4];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n < 4);
    while (n > 0)
        out += digits[--n];
}

class ErrorLines : public AnalysisObserver {
  public:
    explicit ErrorLines(std::ostream& err) : err_(err) {}
    void emptyLog(const std::string& fileName) override {
        err_ << fileName << " has a length of 0 bytes.\n";
    }

  private:
    std::ostream& err_;
};

}  // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view text) {
    // Printable ASCII, by far the most of it, goes over as it is.
    size_t plain = 0;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F)
        ++plain;
    out.append(text.data(), plain);
    for (char ch : text.substr(plain)) {
        const auto byte = static_cast<uint8_t>(ch);
        // Printable ASCII is itself; everything else takes the glyph the PC shows.
        if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
        } else {
            appendUtf8(out, tv::cp437::toUnicode(byte));
        }
    }
}

size_t ListCalls(const NodeLogNames& mcMail, const NodeLogNames& ra, int maxNodes,
                 std::string_view yy, std::ostream& out, std::ostream& err) {
    TLogEntryCollection entries;
    ErrorLines errors(err);
    AnalyzeLogs(mcMail, ra, maxNodes, yy, entries, &errors);

    std::string buffer;
    buffer.reserve(1 << 16);
    for (const TLogEntry& entry : entries) {
        // The list line (LogListLine) written straight into the buffer.
        buffer += KindListTag(entry.Kind);
        buffer += kBar;
        appendNumber(buffer, entry.Node);
        buffer += kBar;
        AppendCp437AsUtf8(buffer, entry.Date.view());
        buffer += kBar;
        AppendCp437AsUtf8(buffer, entry.Time.view());
        buffer += kBar;
        AppendCp437AsUtf8(buffer, entry.Name.view());
        buffer += '\n';
        if (buffer.size() >= (1 << 16) - 256) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.flush();
    return entries.count();
}

}  // namespace logs
