/*
 * Builds the set of base directories from an injected lookup, and an empty lookup function yields
 * empty texts throughout.
 */
#include "config/directories.h"

#include "config/textutil.h"

namespace config {

namespace {

std::string directoryText(const EnvLookup& env, const std::string& name) {
    return env ? env(name).value_or(std::string()) : std::string();
}

}  // namespace

Directories directoriesFrom(const EnvLookup& env) {
    Directories dirs;
    dirs.mcMailDir = withSeparator(directoryText(env, "MCM"));
    std::string scr = directoryText(env, "MCMSCR");
    // The fallback copies mcMailDir, so MCM must be resolved first. A variable set to an empty
    // text counts as unset.
    dirs.mcMailScrDir = scr.empty() ? dirs.mcMailDir : withSeparator(std::move(scr));
    std::string tmp = directoryText(env, "MCMTMP");
    dirs.mcMailTmpDir = tmp.empty() ? dirs.mcMailDir : withSeparator(std::move(tmp));
    dirs.raDir = withSeparator(directoryText(env, "RA"));
    return dirs;
}

}  // namespace config
