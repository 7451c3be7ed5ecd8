/*
 * Works out from the arguments, the environment, LOGLENS.CFG and CONFIG.RA whether the monitor can
 * start, and carries out the two runs that only print. prepareStartup() fills a StartupSite step
 * by step and hands it over only when every step has passed; otherwise the outcome holds lines to
 * print and an exit code. findConfig() is the common way to the settings. runListCalls() needs
 * nothing beyond them, while runCheckConfig() also goes through prepareStartup() to learn whether
 * the monitor would start.
 */
#include "app/startup.h"

#include <cstring>

#include "config/configcheck.h"
#include "config/configplaces.h"
#include "config/configra.h"
#include "config/sitecheck.h"
#include "logs/listcalls.h"
#include "logs/logformat.h"
#include "platform/system.h"

namespace app {

// site stays local until the last step, so each early return leaves outcome.site empty, which
// tells the caller to print and end. Help is looked at before version and wins when both are
// given.
StartupOutcome prepareStartup(const std::vector<std::string>& args, const config::EnvLookup& env,
                              const std::string& programDir,
                              const platform::LocalDateTime& startDate) {
    StartupOutcome outcome;
    StartupSite site;
    site.programDir = programDir;
    site.startDate = startDate;
    site.options = config::parseOptions(args);
    if (site.options.help) {
        outcome.out = config::usageLines();
        // The configuration is searched for here just to report the places; its settings are not
        // used.
        const std::vector<std::string> places =
            config::configPlacesLines(findConfig(programDir, env, startDate));
        outcome.out.insert(outcome.out.end(), places.begin(), places.end());
        return outcome;
    }
    if (site.options.version) {
        outcome.out = {config::versionLine()};
        return outcome;
    }
    site.dirs = config::directoriesFrom(env);
    site.settings = findConfig(programDir, env, startDate).settings;
    site.logNames =
        config::buildLogNames(site.settings.mcmLog, site.settings.raLog, site.settings.binkdLogs);

    // CONFIG.RA comes after LOGLENS.CFG because the drive map from the settings is needed to read
    // it.
    const config::ConfigRa configRa = config::readConfigRa(site.dirs.raDir, site.settings.driveMap);
    switch (configRa.status) {
        case config::ConfigRaStatus::missing:
            outcome.out = {site.dirs.raDir + config::kConfigRaName + " not found!"};
            return outcome;
        case config::ConfigRaStatus::unreadable:
            // Ends as a missing one does, but says why: "not found!" would send the
            // sysop looking for a file that is there.
            outcome.out = {site.dirs.raDir + config::kConfigRaName +
                           " cannot be read: " + std::strerror(configRa.error)};
            return outcome;
        case config::ConfigRaStatus::tooShort:
            // Of the three failures only this one writes to err and sets an exit code; a missing
            // or unreadable file leaves the code at 0.
            outcome.err = {site.dirs.raDir + config::kConfigRaName +
                           " is shorter than one configuration record."};
            outcome.exitCode = 1;
            return outcome;
        case config::ConfigRaStatus::ok:
            break;
    }
    site.raSemDir = configRa.raSemDir;
    // site must not be used after this move.
    outcome.site = std::move(site);
    return outcome;
}

// Works on its own copy, so names keeps the paths as configured. Formats and sources stay in the
// order siteLogNames() gave them, and an empty name stays empty instead of being mapped to a path.
logs::FormatLogNames localLogNames(const config::LogNames& names,
                                   const config::Settings& settings) {
    logs::FormatLogNames local = logs::siteLogNames(names);
    for (logs::LogSources& logs : local)
        for (logs::LogSource& log : logs)
            if (!log.name.empty()) log.name = settings.localPath(log.name);
    return local;
}

config::FoundConfig findConfig(const std::string& programDir, const config::EnvLookup& env,
                               const platform::LocalDateTime& startDate,
                               config::ConfigReading* reading) {
    return config::findConfig(config::configDirectories(programDir, env), startDate,
                              platform::commandProcessor(), reading);
}

int runListCalls(const std::string& programDir, const config::EnvLookup& env,
                 const platform::LocalDateTime& startDate, std::ostream& out, std::ostream& err) {
    const config::FoundConfig found = findConfig(programDir, env, startDate);
    // No LOGLENS.CFG is only a notice: the listing goes on with the settings found carries in that
    // case.
    if (found.path.empty()) err << "loglens: " << config::noConfigLine(found) << '\n';
    const config::Settings& settings = found.settings;
    const config::LogNames names =
        config::buildLogNames(settings.mcmLog, settings.raLog, settings.binkdLogs);
    logs::listCalls(localLogNames(names, settings), settings.maxNodes, startDate, out, err);
    return 0;
}

int runCheckConfig(const std::string& programDir, const config::EnvLookup& env,
                   const platform::LocalDateTime& startDate, std::ostream& out, std::ostream& err) {
    // Filled by findConfig() with how each line was taken, then judged by checkConfig() together
    // with the settings that came of it.
    config::ConfigReading reading;
    const config::FoundConfig found = findConfig(programDir, env, startDate, &reading);
    if (found.path.empty())
        out << config::noConfigLine(found) << '\n';
    else
        out << "LOGLENS.CFG read: " << found.path << '\n';
    const std::vector<config::ConfigFinding> findings =
        config::checkConfig(reading, found.settings);
    for (const config::ConfigFinding& finding : findings)
        out << config::findingLine(finding) << '\n';
    // The empty argument list keeps help and version out of the way, so the run goes as far as
    // CONFIG.RA. It reads LOGLENS.CFG a second time, for a site of its own.
    StartupOutcome outcome = prepareStartup({}, env, programDir, startDate);
    // Both lists go to err: with no arguments given, the lines in out can only be about a
    // CONFIG.RA that is missing or unreadable.
    for (const std::string& line : outcome.out)
        err << line << '\n';
    for (const std::string& line : outcome.err)
        err << line << '\n';
    // Goes by the missing site and not by outcome.exitCode, which is 0 for a CONFIG.RA that is
    // missing or unreadable.
    if (!outcome.site) return 1;
    const StartupSite& site = *outcome.site;
    if (const auto warning =
            config::semaphoreDirWarning(site.dirs.raDir, site.raSemDir, site.settings.driveMap))
        out << *warning << '\n';
    return findings.empty() ? 0 : 1;
}

}  // namespace app
