#include "config/configreader.h"

#include <algorithm>

#include "config/textutil.h"
#include "fileio/untypedfile.h"
#include "platform/calendar.h"
#include "uisupport/numbers.h"

namespace config {

namespace {

struct KeyName {
    std::string_view name;
    ConfigKey key;
    bool longValue;  // a path or a command, which may be longer than the DOS line
};

// Tried in this order, the first prefix wins: V7NLDIR before V7NL. DOSDRIVE
// comes after every key the DOS version knew.
constexpr KeyName kKeys[] = {
    {"[RALINEDIRS]", ConfigKey::RaLineDirs, false},
    {"SEMADIR", ConfigKey::SemaDir, true},
    {"OUTBOUND", ConfigKey::Outbound, true},
    {"MCMLOG", ConfigKey::McmLog, true},
    {"RALOG", ConfigKey::RaLog, true},
    {"IDLEDELAY", ConfigKey::IdleDelay, false},
    {"FAKENODE", ConfigKey::FakeNode, false},
    {"AUTOFAKE", ConfigKey::AutoFake, false},
    {"MAINZONE", ConfigKey::MainZone, false},
    {"MULTICHATLOCAL", ConfigKey::MultiChatLocal, true},
    {"PKTVIEWER", ConfigKey::PktViewer, true},
    {"MAXNODES", ConfigKey::MaxNodes, false},
    {"V7NLDIR", ConfigKey::V7nlDir, true},
    {"V7NL", ConfigKey::V7nl, true},
    {"COSTTABLE", ConfigKey::CostTable, true},
    {"DOSDRIVE", ConfigKey::DosDrive, true},
    {"FOLLOWLOGS", ConfigKey::FollowLogs, false},
    {"BINKDLOG", ConfigKey::BinkdLog, true},
};

const KeyName* keyOf(std::string_view text) {
    for (const KeyName& key : kKeys) {
        if (startsWithIgnoreCase(text, key.name)) return &key;
    }
    return nullptr;
}

std::string trimBlanks(std::string_view text) {
    return std::string(trimmedBlanks(text));
}

// What a line begins with, up to the first blank or "=".
std::string firstWord(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of(" =")));
}

class Parser {
  public:
    Parser(const platform::LocalDateTime& startDate, const std::string& commandProcessor,
           ConfigReading* reading = nullptr)
        : startDate_(startDate), commandProcessor_(commandProcessor), reading_(reading) {}

    // The DOS reader took a line longer than kDosConfigLine in pieces, each a line of
    // its own; here a path or a command can well be longer, and its line is taken whole.
    // endsLine: the text ends its line of the file (else more of it follows), for the
    // line numbers of the notes.
    void line(std::string_view raw, bool endsLine) {
        if (raw.size() <= kDosConfigLine || holdsLongValue(raw)) {
            piece(raw, endsLine);
            return;
        }
        for (size_t at = 0; at < raw.size(); at += kDosConfigLine) {
            const bool last = at + kDosConfigLine >= raw.size();
            piece(raw.substr(at, kDosConfigLine), last && endsLine);
        }
    }

    Settings take() { return std::move(settings_); }

  private:
    static std::string cleaned(std::string_view raw) {
        std::string text(raw);
        std::replace(text.begin(), text.end(), '\t', ' ');
        return trimBlanks(text);
    }

    // A directory of the section, or the line of a key that takes a path or a command.
    bool holdsLongValue(std::string_view raw) const {
        if (raw.front() == ';') return false;
        if (inSection_) return true;
        const KeyName* key = keyOf(cleaned(raw));
        return key != nullptr && key->longValue;
    }

    void piece(std::string_view raw, bool endsLine) {
        here_.line = lineNumber_;
        here_.continued = continued_;
        continued_ = !endsLine;
        if (endsLine) ++lineNumber_;
        if (raw.empty()) return;
        if (raw.front() == ';') return;  // only column 1 makes a comment
        const std::string text = cleaned(raw);
        if (inSection_) {
            sectionLine(text);
        } else {
            keyLine(text);
        }
    }

    void sectionLine(const std::string& text) {
        if (startsWithIgnoreCase(text, "[END]")) {
            inSection_ = false;
            return;
        }
        // A blank line still takes its node number; lines past the last node
        // have no slot and are ignored.
        const int node = ++raLineCount_;
        LineReading reading = here_;
        reading.as = LineReading::As::lineDirectory;
        reading.value = text;
        reading.node = node;
        note(std::move(reading));
        if (node > kNodeCount) return;
        auto& slot = settings_.raLineDirs[static_cast<size_t>(node - 1)];
        if (text.empty()) {
            slot.reset();
        } else {
            slot = withSeparator(text);
        }
    }

    void keyLine(const std::string& text) {
        if (const KeyName* key = keyOf(text)) {
            // The key and exactly one separator character (a blank, "=" or anything).
            const size_t skip = std::min(text.size(), key->name.size() + 1);
            const std::string value = trimBlanks(std::string_view(text).substr(skip));
            LineReading reading = here_;
            reading.as = LineReading::As::key;
            reading.key = key->key;
            reading.written = firstWord(text);
            reading.value = value;
            note(std::move(reading));
            apply(key->key, value);
            return;
        }
        if (text.empty()) return;
        LineReading reading = here_;
        reading.written = firstWord(text);
        note(std::move(reading));
    }

    void note(LineReading reading) {
        if (reading_ != nullptr) reading_->lines.push_back(std::move(reading));
    }

    // Keeps the low 16 bits, so 65537 becomes 1. For MAXNODES this happens before the limit of ten
    // is applied, which makes that value one node, not ten.
    static uint16_t low16(const std::string& value) {
        return static_cast<uint16_t>(uisupport::StrToInt(value));
    }

    void apply(ConfigKey key, const std::string& value) {
        Settings& s = settings_;
        switch (key) {
            case ConfigKey::RaLineDirs:
                inSection_ = true;
                break;
            case ConfigKey::SemaDir:
                s.semaDir = withSeparator(value);
                break;
            case ConfigKey::Outbound:
                s.outbound = withoutSeparator(value);
                break;
            case ConfigKey::McmLog:
                s.mcmLog = expandDateMacros(value, startDate_);
                break;
            case ConfigKey::RaLog:
                s.raLog = value;
                break;
            case ConfigKey::IdleDelay:
                s.idleDelay = low16(value);
                break;
            case ConfigKey::FakeNode:
                s.fakeNode = low16(value);
                break;
            case ConfigKey::AutoFake:
                s.autoFake = true;
                break;
            case ConfigKey::FollowLogs:
                s.followLogs = true;
                break;
            case ConfigKey::MainZone:
                s.mainZone = uisupport::StrToInt(value);
                break;
            case ConfigKey::MultiChatLocal:
                s.multiChatLocal = expandCommandMacro(value, commandProcessor_);
                break;
            case ConfigKey::PktViewer:
                s.pktViewer = expandCommandMacro(value, commandProcessor_);
                break;
            case ConfigKey::MaxNodes:
                // Only ten per-node slots exist; 0 (read no node) stays.
                s.maxNodes = std::min<uint16_t>(low16(value), kNodeCount);
                break;
            case ConfigKey::V7nlDir:
                s.v7nlDir = withSeparator(value);
                break;
            case ConfigKey::V7nl:
                s.v7nl.push_back("DummyNet " + value);
                s.nodelistConfigured = true;
                break;
            case ConfigKey::CostTable:
                s.costTable = value;
                break;
            case ConfigKey::DosDrive:
                if (std::optional<DriveMapping> mapping = driveMappingOf(value))
                    s.driveMap.add(mapping->letter, std::move(mapping->directory));
                break;
            case ConfigKey::BinkdLog:
                if (std::optional<BinkdLogValue> log = binkdLogOf(value))
                    s.binkdLogs.push_back(std::move(log->log));
                break;
        }
    }

    const platform::LocalDateTime& startDate_;
    const std::string& commandProcessor_;
    ConfigReading* reading_;
    Settings settings_;
    bool inSection_ = false;
    int raLineCount_ = 0;  // lines of every [RALINEDIRS] section so far
    int lineNumber_ = 1;
    bool continued_ = false;
    LineReading here_;  // the place of the piece being read
};

// The first line of bytes and the number of bytes it takes, 0 when there is none.
// Before the end of the input (atEnd false) a line is only complete with its LF or
// at its full length; until then 0 asks for more bytes.
size_t firstConfigLine(std::string_view bytes, bool atEnd, std::string_view& line) {
    // The window of 255 bytes includes the LF. "AB" with CR LF gives the line "AB" and returns 4;
    // a line of 300 bytes comes as 255, then 45. An empty line returns 1, which leaves 0 free to
    // mean that there is no line yet.
    const std::string_view piece = bytes.substr(0, kMaxConfigLine);
    const size_t lf = piece.find('\n');
    if (lf == std::string_view::npos) {
        if (!atEnd && piece.size() < kMaxConfigLine) return 0;
        line = piece;
        return piece.size();
    }
    size_t length = lf;
    if (length > 0 && piece[length - 1] == '\r') --length;
    line = piece.substr(0, length);
    return lf + 1;
}

}  // namespace

std::string_view configKeyName(ConfigKey key) {
    for (const KeyName& known : kKeys)
        if (known.key == key) return known.name;
    return {};
}

std::optional<BinkdLogValue> binkdLogOf(std::string_view value) {
    const std::string text = trimBlanks(value);
    if (text.empty()) return std::nullopt;
    BinkdLogValue v;
    v.log.path = text;
    const size_t blank = text.find_last_of(' ');
    if (blank == std::string::npos) return v;
    const std::string last = text.substr(blank + 1);
    if (last.find_first_not_of("0123456789") != std::string::npos) return v;
    v.log.path = trimBlanks(std::string_view(text).substr(0, blank));
    const std::optional<int32_t> line = uisupport::parseInt(last);
    if (line && *line >= 0 && *line <= kNodeCount) {
        v.log.line = static_cast<uint16_t>(*line);
    } else {
        v.lineOutOfRange = true;
    }
    return v;
}

std::optional<DriveMapping> driveMappingOf(std::string_view value) {
    if (value.size() < 3 || value[1] != ':') return std::nullopt;
    const char letter = value[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return std::nullopt;
    std::string directory = trimBlanks(value.substr(2));
    if (directory.empty()) return std::nullopt;
    return DriveMapping{letter, std::move(directory)};
}

std::vector<std::string> configLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string_view line;
    while (const size_t used = firstConfigLine(bytes, true, line)) {
        lines.emplace_back(line);
        bytes.remove_prefix(used);
    }
    return lines;
}

int weekOfYear(const platform::LocalDateTime& date) {
    // Integer division: days 1 to 6 give week 1, day 7 already gives 2, and day 365 gives 53.
    return platform::dayOfYear(date.year, date.month, date.day) / 7 + 1;
}

std::string expandDateMacros(std::string_view text, const platform::LocalDateTime& date) {
    // The passes can follow one another because each puts in digits, which cannot form a new
    // macro. On the 5th, "MC*DD.LOG" becomes "MC05.LOG".
    std::string result = replaceIgnoreCase(text, "*DD", uisupport::twoDigits(date.day));
    result = replaceIgnoreCase(result, "*MM", uisupport::twoDigits(date.month));
    result = replaceIgnoreCase(result, "*YY", uisupport::twoDigits(date.year));
    return replaceIgnoreCase(result, "*WW", uisupport::twoDigits(weekOfYear(date)));
}

std::string expandCommandMacro(std::string_view text, const std::string& processor) {
    if (containsIgnoreCase(processor, "*C")) return std::string(text);
    return replaceIgnoreCase(text, "*C", processor);
}

Settings parseConfig(const std::vector<std::string>& lines,
                     const platform::LocalDateTime& startDate,
                     const std::string& commandProcessor) {
    Parser parser(startDate, commandProcessor);
    for (const auto& line : lines)
        parser.line(line, true);
    return parser.take();
}

std::optional<Settings> readConfigFile(const std::string& dir,
                                       const platform::LocalDateTime& startDate,
                                       const std::string& commandProcessor,
                                       ConfigReading* reading) {
    Parser parser(startDate, commandProcessor, reading);
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, dir + kConfigFileName)) return std::nullopt;
    if (reading != nullptr) *reading = {};
    // Line by line to the end: only the block read and one unfinished line are held.
    std::string pending;
    char buffer[4096];
    for (;;) {
        const int64_t n = file.read(buffer, sizeof buffer);
        if (n < 0) {  // not readable
            if (reading != nullptr) *reading = ConfigReading{{}, file.ioResult()};
            return parseConfig({}, startDate, commandProcessor);
        }
        pending.append(buffer, static_cast<size_t>(n));
        std::string_view rest = pending;
        std::string_view line;
        while (const size_t used = firstConfigLine(rest, n == 0, line)) {
            parser.line(line, rest[used - 1] == '\n');
            rest.remove_prefix(used);
        }
        pending.erase(0, pending.size() - rest.size());
        if (n == 0) return parser.take();
    }
}

}  // namespace config
