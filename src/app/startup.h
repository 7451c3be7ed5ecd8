#pragma once
// Everything start-up decides before the terminal is taken over: options,
// directories, LOGLENS.CFG, log names and CONFIG.RA. It only reads: nothing is
// written to the site before the program has a terminal. Texts for standard
// output and standard error are handed back, so they appear on the normal screen.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "config/configplaces.h"
#include "config/configreader.h"
#include "config/directories.h"
#include "config/lognames.h"
#include "config/options.h"
#include "config/settings.h"
#include "logs/analysis.h"
#include "platform/clock.h"

namespace app {

struct StartupSite {
    std::string programDir;
    platform::LocalDateTime startDate;
    config::Options options;
    config::Directories dirs;
    config::Settings settings;
    config::LogNames logNames;
    std::string raSemDir;  // ends in a separator unless empty
};

struct StartupOutcome {
    std::optional<StartupSite> site;  // none: end with exitCode
    std::vector<std::string> out;     // lines for standard output
    std::vector<std::string> err;     // lines for standard error
    int exitCode = 0;
};

// LOGLENS.CFG from the first of its places (the program's directory first) that has one;
// with reading, how each of its lines was taken.
config::FoundConfig findConfig(const std::string& programDir, const config::EnvLookup& env,
                               const platform::LocalDateTime& startDate,
                               config::ConfigReading* reading = nullptr);

// args: the arguments after the program name. The usage text ends with the places
// LOGLENS.CFG is looked for in.
StartupOutcome prepareStartup(const std::vector<std::string>& args, const config::EnvLookup& env,
                              const std::string& programDir,
                              const platform::LocalDateTime& startDate);

// The log names of every format, in the order of logs::logFormats(), as this system opens
// them: DOS drives mapped.
logs::FormatLogNames localLogNames(const config::LogNames& names, const config::Settings& settings);

// `loglens --list-calls [--format=text|csv|json]`: the calls of every log, one list line
// each (or as records, callrecords.h), on out; only LOGLENS.CFG and the logs are read,
// nothing of the mailer or the BBS is written. Missing or empty logs, and a missing
// LOGLENS.CFG, are reported on err. args: the arguments after "--list-calls"; ones that
// cannot be followed are named on err and nothing is read (exit code kUsageExitCode).
// The exit code.
int runListCalls(const std::string& programDir, const config::EnvLookup& env,
                 const platform::LocalDateTime& startDate, std::ostream& out, std::ostream& err,
                 const std::vector<std::string>& args = {});

// `loglens --check-config`: reads LOGLENS.CFG, the environment and CONFIG.RA as the
// monitor would and says on out which configuration was read and what a sysop should
// know before starting: what in LOGLENS.CFG is wrong, one finding a line by its line
// number, then warnings (starting with "warning:"); errors of CONFIG.RA go to err.
// Nothing is written. The exit code: 1 when the monitor could not start or
// LOGLENS.CFG holds a mistake, else 0 (warnings too).
int runCheckConfig(const std::string& programDir, const config::EnvLookup& env,
                   const platform::LocalDateTime& startDate, std::ostream& out, std::ostream& err);

}  // namespace app
