#include "app/startup.h"

#include "config/configra.h"
#include "config/configreader.h"
#include "logs/listcalls.h"
#include "platform/system.h"

namespace app {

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
        return outcome;
    }
    if (site.options.version) {
        outcome.out = {config::versionLine()};
        return outcome;
    }
    site.dirs = config::directoriesFrom(env);
    site.settings = config::readConfigFile(programDir, startDate, platform::commandProcessor());
    site.logNames = config::buildLogNames(site.settings.mcmLog, site.settings.raLog);

    const config::ConfigRa configRa = config::readConfigRa(site.dirs.raDir, site.settings.driveMap);
    switch (configRa.status) {
        case config::ConfigRaStatus::missing:
            outcome.out = {site.dirs.raDir + config::kConfigRaName + " not found!"};
            return outcome;
        case config::ConfigRaStatus::tooShort:
            outcome.err = {site.dirs.raDir + config::kConfigRaName +
                           " is shorter than one configuration record."};
            outcome.exitCode = 1;
            return outcome;
        case config::ConfigRaStatus::ok:
            break;
    }
    site.raSemDir = configRa.raSemDir;
    outcome.site = std::move(site);
    return outcome;
}

logs::NodeLogNames localLogNames(const logs::NodeLogNames& names,
                                 const config::Settings& settings) {
    logs::NodeLogNames local;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i]) local[i] = settings.localPath(*names[i]);
    return local;
}

int runListCalls(const std::string& programDir, const platform::LocalDateTime& startDate,
                 std::ostream& out, std::ostream& err) {
    const config::Settings settings =
        config::readConfigFile(programDir, startDate, platform::commandProcessor());
    const config::LogNames names = config::buildLogNames(settings.mcmLog, settings.raLog);
    logs::listCalls(localLogNames(names.mcMail, settings), localLogNames(names.ra, settings),
                    settings.maxNodes, startDate, out, err);
    return 0;
}

}  // namespace app
