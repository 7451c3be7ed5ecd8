#include "config/directories.h"

#include "config/textutil.h"
#include "platform/system.h"

namespace config {

namespace {

std::string directoryText(const EnvLookup& env, const std::string& name) {
    return env ? env(name).value_or(std::string()) : std::string();
}

std::string slashed(std::string dir) {
    return dir.empty() ? dir : withSeparator(std::move(dir));
}

}  // namespace

Directories directoriesFrom(const EnvLookup& env) {
    Directories dirs;
    dirs.mcMailDir = slashed(directoryText(env, "MCM"));
    std::string scr = directoryText(env, "MCMSCR");
    dirs.mcMailScrDir = scr.empty() ? dirs.mcMailDir : slashed(std::move(scr));
    std::string tmp = directoryText(env, "MCMTMP");
    dirs.mcMailTmpDir = tmp.empty() ? dirs.mcMailDir : slashed(std::move(tmp));
    dirs.raDir = slashed(directoryText(env, "RA"));
    return dirs;
}

Directories directoriesFromEnvironment() {
    return directoriesFrom([](const std::string& name) { return platform::getEnv(name); });
}

}  // namespace config
