#include "config/configreader.h"

#include <algorithm>

#include "config/textutil.h"
#include "platform/calendar.h"
#include "uisupport/files.h"
#include "uisupport/numbers.h"

namespace config {

namespace {

enum class Key {
    RaLineDirs,
    SemaDir,
    Outbound,
    McmLog,
    RaLog,
    IdleDelay,
    FakeNode,
    AutoFake,
    MainZone,
    MultiChatLocal,
    PktViewer,
    MaxNodes,
    V7nlDir,
    V7nl,
    CostTable,
    DosDrive,
};

struct KeyName {
    std::string_view name;
    Key key;
    bool longValue;  // a path or a command, which may be longer than the DOS line
};

// Tried in this order, the first prefix wins: V7NLDIR before V7NL. DOSDRIVE
// comes after every key the DOS version knew.
constexpr KeyName kKeys[] = {
    {"[RALINEDIRS]", Key::RaLineDirs, false},
    {"SEMADIR", Key::SemaDir, true},
    {"OUTBOUND", Key::Outbound, true},
    {"MCMLOG", Key::McmLog, true},
    {"RALOG", Key::RaLog, true},
    {"IDLEDELAY", Key::IdleDelay, false},
    {"FAKENODE", Key::FakeNode, false},
    {"AUTOFAKE", Key::AutoFake, false},
    {"MAINZONE", Key::MainZone, false},
    {"MULTICHATLOCAL", Key::MultiChatLocal, true},
    {"PKTVIEWER", Key::PktViewer, true},
    {"MAXNODES", Key::MaxNodes, false},
    {"V7NLDIR", Key::V7nlDir, true},
    {"V7NL", Key::V7nl, true},
    {"COSTTABLE", Key::CostTable, true},
    {"DOSDRIVE", Key::DosDrive, true},
};

const KeyName* keyOf(std::string_view text) {
    for (const KeyName& key : kKeys) {
        if (startsWithIgnoreCase(text, key.name)) return &key;
    }
    return nullptr;
}

std::string trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// "C: /srv/fido/c": a drive letter, its ":" and the directory it stands for.
void addDosDrive(platform::DriveMap& map, std::string_view value) {
    if (value.size() < 3 || value[1] != ':') return;
    const char drive = value[0];
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return;
    std::string directory = trimBlanks(value.substr(2));
    if (directory.empty()) return;
    map.add(drive, std::move(directory));
}

class Parser {
  public:
    Parser(const platform::LocalDateTime& startDate, const std::string& commandProcessor)
        : startDate_(startDate), commandProcessor_(commandProcessor) {}

    // The DOS reader took a line longer than kDosConfigLine in pieces, each a line of
    // its own; here a path or a command can well be longer, and its line is taken whole.
    void line(std::string_view raw) {
        if (raw.size() <= kDosConfigLine || holdsLongValue(raw)) {
            piece(raw);
            return;
        }
        for (size_t at = 0; at < raw.size(); at += kDosConfigLine)
            piece(raw.substr(at, kDosConfigLine));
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

    void piece(std::string_view raw) {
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
        if (node > kNodeCount) return;
        auto& slot = settings_.raLineDirs[static_cast<size_t>(node - 1)];
        if (text.empty()) {
            slot.reset();
        } else {
            slot = withSeparator(text);
        }
    }

    void keyLine(const std::string& text) {
        const KeyName* key = keyOf(text);
        if (key == nullptr) return;
        // The key and exactly one separator character (a blank, "=" or anything).
        const size_t skip = std::min(text.size(), key->name.size() + 1);
        apply(key->key, trimBlanks(std::string_view(text).substr(skip)));
    }

    static uint16_t low16(const std::string& value) {
        return static_cast<uint16_t>(uisupport::StrToInt(value));
    }

    void apply(Key key, const std::string& value) {
        Settings& s = settings_;
        switch (key) {
            case Key::RaLineDirs:
                inSection_ = true;
                break;
            case Key::SemaDir:
                s.semaDir = withSeparator(value);
                break;
            case Key::Outbound:
                s.outbound = withoutSeparator(value);
                break;
            case Key::McmLog:
                s.mcmLog = expandDateMacros(value, startDate_);
                break;
            case Key::RaLog:
                s.raLog = value;
                break;
            case Key::IdleDelay:
                s.idleDelay = low16(value);
                break;
            case Key::FakeNode:
                s.fakeNode = low16(value);
                break;
            case Key::AutoFake:
                s.autoFake = true;
                break;
            case Key::MainZone:
                s.mainZone = uisupport::StrToInt(value);
                break;
            case Key::MultiChatLocal:
                s.multiChatLocal = expandCommandMacro(value, commandProcessor_);
                break;
            case Key::PktViewer:
                s.pktViewer = expandCommandMacro(value, commandProcessor_);
                break;
            case Key::MaxNodes:
                // Only ten per-node slots exist; 0 (read no node) stays.
                s.maxNodes = std::min<uint16_t>(low16(value), kNodeCount);
                break;
            case Key::V7nlDir:
                s.v7nlDir = withSeparator(value);
                break;
            case Key::V7nl:
                s.v7nl.push_back("DummyNet " + value);
                s.nodelistConfigured = true;
                break;
            case Key::CostTable:
                s.costTable = value;
                break;
            case Key::DosDrive:
                addDosDrive(s.driveMap, value);
                break;
        }
    }

    const platform::LocalDateTime& startDate_;
    const std::string& commandProcessor_;
    Settings settings_;
    bool inSection_ = false;
    int raLineCount_ = 0;  // lines of every [RALINEDIRS] section so far
};

// The first line of bytes and the number of bytes it takes, 0 when there is none.
// Before the end of the input (atEnd false) a line is only complete with its LF or
// at its full length; until then 0 asks for more bytes.
size_t firstConfigLine(std::string_view bytes, bool atEnd, std::string_view& line) {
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
    return platform::dayOfYear(date.year, date.month, date.day) / 7 + 1;
}

std::string expandDateMacros(std::string_view text, const platform::LocalDateTime& date) {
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
        parser.line(line);
    return parser.take();
}

std::optional<Settings> readConfigFile(const std::string& dir,
                                       const platform::LocalDateTime& startDate,
                                       const std::string& commandProcessor) {
    Parser parser(startDate, commandProcessor);
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, dir + kConfigFileName)) return std::nullopt;
    // Line by line to the end: only the block read and one unfinished line are held.
    std::string pending;
    char buffer[4096];
    for (;;) {
        const int64_t n = file.read(buffer, sizeof buffer);
        if (n < 0) return parseConfig({}, startDate, commandProcessor);  // not readable
        pending.append(buffer, static_cast<size_t>(n));
        std::string_view rest = pending;
        std::string_view line;
        while (const size_t used = firstConfigLine(rest, n == 0, line)) {
            parser.line(line);
            rest.remove_prefix(used);
        }
        pending.erase(0, pending.size() - rest.size());
        if (n == 0) return parser.take();
    }
}

}  // namespace config
