/*
 * Lists the places the change watcher has to look at, each as a directory and a file name, with
 * the names built by the same helpers the readers use.
 */
#include "linewatch/watchedfiles.h"

#include "linewatch/fakenode.h"
#include "linewatch/fakescreen.h"
#include "linewatch/mcmailint.h"
#include "linewatch/mcmailstate.h"
#include "linewatch/sitepath.h"
#include "linewatch/useron.h"
#include "platform/filesystem.h"

namespace linewatch {

namespace {

// Where the file lives once the DOS drive is mapped.
platform::WatchedPlace placeOf(const LineSite& site, const std::string& dir,
                               const std::string& name) {
    // Split only after the mapping, as that may change the directory part.
    const std::string path = sitePath(dir, name, site.drives);
    return {platform::directoryOf(path), {platform::fileNameOf(path)}};
}

}  // namespace

// MCMAIL.INT and USERON.BBS carry no line number, so a change made for another line makes this
// window due too.
std::vector<platform::WatchedPlace> lineFiles(const LineSite& site, int line) {
    return {placeOf(site, site.semaDir, mcMailSleepName(line)),
            placeOf(site, site.mcmailScrDir, mcMailScreenFileName(line)),
            placeOf(site, site.mcmailDir, kMcMailIntName),
            placeOf(site, site.raSemDir, raBusyName(line)),
            placeOf(site, site.raSemDir, userDoesName(line)),
            placeOf(site, site.raSemDir, nodeMessageName(line)),
            placeOf(site, site.raDir, kUserOnName)};
}

std::vector<platform::WatchedPlace> onlineMessageFiles(const LineSite& site) {
    // Node 0 stands for no fake node.
    if (site.fakeNode == 0) return {};
    return {placeOf(site, site.raSemDir, nodeMessageName(site.fakeNode))};
}

}  // namespace linewatch
