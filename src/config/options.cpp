/*
 * Turns the command line into option structs and supplies the usage and version texts. The general
 * parser ignores what it does not recognise, while the one for --list-calls stops at the first
 * argument it cannot follow and returns a message. Neither prints or exits; that is left to the
 * caller.
 */
#include "config/options.h"

#include <optional>
#include <string_view>

#include "config/textutil.h"
#include "platform/ascii.h"
#include "uisupport/numbers.h"
#include "version/version.h"

namespace config {

namespace {

// The number after an option and its separator character; 0, no number or a
// count too large for the window loop mean every node.
uint16_t countOf(const std::string& arg, size_t skip) {
    // skip covers the option's name and one separator of any kind: "/VIEW=3" with 6 leaves "3". A
    // bare "/VIEW" is shorter than that and gives an empty text.
    const std::string rest = skip < arg.size() ? arg.substr(skip) : std::string();
    const auto count = static_cast<uint16_t>(uisupport::StrToInt(rest));
    // 254 is kept, 255 becomes kAllNodesCount. A result of -1 has wrapped to 65535 in the cast and
    // ends here too.
    if (count == 0 || count > kMaxOptionCount) return kAllNodesCount;
    return count;
}

constexpr std::string_view kFormatOption = "--format";
constexpr const char* kFormatChoices = " (text, csv or json)";

// Compares case-sensitively, so "CSV" is not a known format.
std::optional<CallListFormat> formatNamed(std::string_view name) {
    if (name == "text") return CallListFormat::text;
    if (name == "csv") return CallListFormat::csv;
    if (name == "json") return CallListFormat::json;
    return std::nullopt;
}

}  // namespace

ListCallsOptions parseListCallsOptions(const std::vector<std::string>& args) {
    ListCallsOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::optional<std::string_view> value;
        // Equality is tested before the prefix, so the next branch can index the character after
        // the name: an argument that gets there with this prefix is longer than it.
        if (arg == kFormatOption) {
            if (i + 1 == args.size()) {
                options.error = "--format needs a value" + std::string(kFormatChoices);
                return options;
            }
            // Takes the next argument whatever it looks like and steps over it; one that is really
            // another option then fails as an unknown format.
            value = args[++i];
        } else if (arg.starts_with(kFormatOption) && arg[kFormatOption.size()] == '=') {
            // "--format=" gives an empty value, which is rejected below.
            value = arg.substr(kFormatOption.size() + 1);
        } else {
            options.error = "unknown option for --list-calls: \"" + std::string(arg) + "\"";
            return options;
        }
        const std::optional<CallListFormat> format = formatNamed(*value);
        if (!format) {
            options.error =
                "unknown format for --format: \"" + std::string(*value) + "\"" + kFormatChoices;
            return options;
        }
        // Overwrites an earlier choice. After a later error this format remains set, so test error
        // before using it.
        options.format = *format;
    }
    return options;
}

Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    if (!args.empty()) {
        // Exactly as typed: "-?" or "/HELP" are no help request.
        if (args.front() == "/?" || args.front() == "--help") {
            options.help = true;
            return options;
        }
        if (args.front() == "--version") {
            options.version = true;
            return options;
        }
    }
    for (const auto& original : args) {
        // front() below needs at least one character.
        if (original.empty()) continue;
        // Any first character counts as the option sign: -view=3 is /VIEW=3.
        std::string arg = platform::upperAscii(original);
        arg.front() = '/';
        // Prefix matches, so the count may follow directly after any separator: "/BPH:2" works
        // like "/BPH=2". The switches without a count must match whole.
        if (arg.starts_with("/BPH")) {
            options.bph = true;
            options.bphCount = countOf(arg, 5);
        } else if (arg.starts_with("/VIEW")) {
            options.view = true;
            options.viewCount = countOf(arg, 6);
        } else if (arg == "/AUTOLOG") {
            options.autolog = true;
        } else if (arg == "/NOERR") {
            options.noErr = true;
        }
    }
    return options;
}

Options parseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts after the program name. A null entry becomes an empty text, which the other overload
    // skips.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return parseOptions(args);
}

std::vector<std::string> usageLines() {
    return {
        std::string(kProgramName) + " " + loglens::kVersion + " - FidoNet line and log monitor",
        "",
        "LOGLENS <MCM logfile> <RA logfile> <Maximal nodes> <Other parameters>",
        "",
        "<MCM logfile> must be given with complete path.",
        "<RA logfile>  must be given with complete path.",
        "",
        "            User $N for Node-specific logfiles!",
        "",
        "<Maximal Nodes>  How many nodes should be read?",
        "",
        "Other parameters:",
        "/AUTOLOG      Read logfiles automatically at startup.",
        "/VIEW<=nodes> Open all (or nodes) multilineviews at startup.",
        "/BPH<=nodes>  Open all (or nodes) BPH windows at startup.",
        "/NOERR        No errormessage if log was not found.",
        "",
        "Examples:",
        " LOGLENS C:\\LOG\\MCM$N.LOG C:\\LOG\\RA$N.LOG 3 /VIEW=3",
        " LOGLENS C:\\LOG\\MCM$N.LOG C:\\RA\\LINE$N\\RA.LOG 3 /BPH=2",
        "",
    };
}

std::string versionLine() {
    return std::string(kProgramName) + " " + loglens::kVersion;
}

}  // namespace config
