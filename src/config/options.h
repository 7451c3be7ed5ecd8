#pragma once
// The command line and the texts start-up writes for it.

#include <cstdint>
#include <string>
#include <vector>

namespace config {

inline constexpr const char* kProgramName = "LOGLENS";
// Count of /VIEW and /BPH meaning "every node".
inline constexpr uint16_t kAllNodesCount = 10;
// Largest count kept as given; a larger one means every node.
inline constexpr uint16_t kMaxOptionCount = 254;

struct Options {
    bool help = false;                    // "/?" or "--help" as the first argument
    bool version = false;                 // "--version" as the first argument
    bool autolog = false;                 // /AUTOLOG
    bool view = false;                    // /VIEW[=n]
    bool bph = false;                     // /BPH[=n]
    bool noErr = false;                   // /NOERR
    uint16_t viewCount = kAllNodesCount;  // 1..kMaxOptionCount
    uint16_t bphCount = kAllNodesCount;   // 1..kMaxOptionCount
};

// The arguments after the program name. With help or version set nothing else
// is read. Positional arguments (log names, node count) are not interpreted.
Options parseOptions(const std::vector<std::string>& args);
Options parseOptions(int argc, const char* const* argv);

// How `--list-calls` writes the calls: the list lines, or records for other programs.
enum class CallListFormat { text, csv, json };
// The exit code of a command line that cannot be followed.
inline constexpr int kUsageExitCode = 2;

struct ListCallsOptions {
    CallListFormat format = CallListFormat::text;
    std::string error;  // what cannot be followed; empty when all can
};
// The arguments after "--list-calls": "--format=text|csv|json" (or "--format" and the value
// as the next argument), the last one given counting. Anything else is an error.
ListCallsOptions parseListCallsOptions(const std::vector<std::string>& args);

// The usage text, line by line (the last line is empty).
std::vector<std::string> usageLines();
// The program's name and version, e.g. "LOGLENS 0.05".
std::string versionLine();

}  // namespace config
