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

// The settings from the file's lines, in order; defaults for whatever is missing. A
// line longer than kDosConfigLine is read in pieces of that size, each as a line of
// its own, as the DOS version did; but a line of a key whose value is a path or a
// command (every key but IDLEDELAY, FAKENODE, AUTOFAKE, MAINZONE, MAXNODES and
// [RALINEDIRS]) and a directory of the [RALINEDIRS] section are read whole.
Settings parseConfig(const std::vector<std::string>& lines,
                     const platform::LocalDateTime& startDate, const std::string& commandProcessor);
// LOGLENS.CFG in dir (ending in "/"), found in any case; none when no regular file of
// that name can be opened. A file that fails while it is read gives the defaults.
std::optional<Settings> readConfigFile(const std::string& dir,
                                       const platform::LocalDateTime& startDate,
                                       const std::string& commandProcessor);

}  // namespace config
