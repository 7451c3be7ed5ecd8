/*
 * Makes the file for a poll in steps, first the path, then the directories, then the file, and
 * stops at the first failure with a text for the user.
 */
#include "outbound/pollfile.h"

#include "outbound/newdirectories.h"
#include "platform/failure.h"
#include "platform/file.h"

namespace outbound {

std::string makePollFile(const OutboundSite& site, const NodeAddress& a,
                         const std::string& extension) {
    const OutboundPath dir = OutboundDir(site, a);
    if (!dir) return dir.message;
    NewDirectories made(site);
    const std::optional<platform::SiteDir> entered = made.make(dir.dir);
    if (!entered) return platform::cannot("make", dir.dir, errno);
    const std::string name = entered->spelled(inSiteCase(site, FlowBaseName(a) + "." + extension));
    platform::File file;
    if (!entered->openFile(file, name, platform::OpenMode::Append))
        return platform::cannot("write", entered->path() + name, file.error());
    // Reached only once the file was opened; the failures above return without keeping the new
    // directories.
    made.keep();
    return {};
}

}  // namespace outbound
