#pragma once
// The reader of LOGLENS.CFG. Nothing ever writes the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/clock.h"

namespace config {

inline constexpr const char* kConfigFileName = "LOGLENS.CFG";
// Longest line the reader takes; a longer one comes as several lines. Far beyond any
// path (PATH_MAX is 4096) or command: it keeps a file without line ends from being
// held whole.
inline constexpr size_t kMaxConfigLine = 65536;
// The DOS reader's longest line (see parseConfig).
inline constexpr size_t kDosConfigLine = 255;

// The file's bytes as lines: a line ends at CR LF or at a lone LF (a file edited
// here has no CR); a line longer than kMaxConfigLine comes in pieces of that size.
// The cost table's lines too.
std::vector<std::string> configLines(std::string_view bytes);

// (day of the year div 7) + 1, 1 January being day 1.
int weekOfYear(const platform::LocalDateTime& date);
// "*DD", "*MM", "*YY", "*WW" (any case) replaced by the date's day, month, full
// year and week, each at least two digits. The rest keeps the user's case.
std::string expandDateMacros(std::string_view text, const platform::LocalDateTime& date);
// "*C" (any case) replaced by the command processor, unless the processor's own
// text holds "*C": then nothing is replaced.
std::string expandCommandMacro(std::string_view text, const std::string& processor);

// The keys, in the order the reader tries them.
enum class ConfigKey {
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
    BinkdLog,
};
// As the file spells it: "SEMADIR", "[RALINEDIRS]".
std::string_view configKeyName(ConfigKey key);

// A DOSDRIVE value, "C: /srv/fido/c".
struct DriveMapping {
    char letter = 0;
    std::string directory;  // trimmed
};
// None for a value that is not a letter, ":" and a directory: such a line is ignored.
std::optional<DriveMapping> driveMappingOf(std::string_view value);

// A BINKDLOG value, "/var/log/binkd/binkd* 3": the path (a shell pattern) and, when its
// last word is a number, the line number; a number outside 0..kNodeCount counts as 0.
struct BinkdLogValue {
    LogPattern log;
    bool lineOutOfRange = false;
};
// None for an empty value: such a line is ignored.
std::optional<BinkdLogValue> binkdLogOf(std::string_view value);

// How the reader took one line, noted for `loglens --check-config`; noting changes
// nothing of what is read.
struct LineReading {
    enum class As {
        key,            // outside [RALINEDIRS], beginning with a key
        noKey,          // outside [RALINEDIRS], beginning with none: ignored
        lineDirectory,  // inside [RALINEDIRS]: the directory of a node
    };
    int line = 0;            // of the file, from 1; the pieces of a longer line share it
    bool continued = false;  // a piece after the first kDosConfigLine characters of a line
    As as = As::noKey;
    ConfigKey key = ConfigKey::RaLineDirs;  // with key
    std::string written;                    // with key and noKey: the text up to a blank or "="
    std::string value;  // with key, what the key takes; with lineDirectory, the text
    int node = 0;       // with lineDirectory, from 1; also past the last node
};

struct ConfigReading {
    std::vector<LineReading> lines;  // neither empty lines, comments nor "[END]"
    // errno when the file failed while it was read: then no line is noted and every
    // setting has its default.
    int error = 0;
};

// The settings from the file's lines, in order; defaults for whatever is missing. A
// line longer than kDosConfigLine is read in pieces of that size, each as a line of
// its own, as the DOS version did; but a line of a key whose value is a path or a
// command (every key but IDLEDELAY, FAKENODE, AUTOFAKE, MAINZONE, MAXNODES and
// [RALINEDIRS]) and a directory of the [RALINEDIRS] section are read whole.
Settings parseConfig(const std::vector<std::string>& lines,
                     const platform::LocalDateTime& startDate, const std::string& commandProcessor);
// LOGLENS.CFG in dir (ending in "/"), found in any case; none when no regular file of
// that name can be opened. A file that fails while it is read gives the defaults.
// With reading, how each line was taken is noted there.
std::optional<Settings> readConfigFile(const std::string& dir,
                                       const platform::LocalDateTime& startDate,
                                       const std::string& commandProcessor,
                                       ConfigReading* reading = nullptr);

}  // namespace config
