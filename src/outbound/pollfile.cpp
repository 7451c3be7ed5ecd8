#include "outbound/pollfile.h"

#include <cerrno>

#include "platform/file.h"

namespace outbound {

bool makePollFile(const OutboundSite& site, const NodeAddress& a, const std::string& extension) {
    const OutboundPath dir = OutboundDir(site, a);
    if (!dir) return false;
    const std::optional<platform::SiteDir> made = openOutboundDir(site, dir.dir);
    if (!made) return false;
    platform::File file;
    if (made->openFile(file, inSiteCase(site, FlowBaseName(a) + "." + extension),
                       platform::OpenMode::Append))
        return true;
    errno = file.error();
    return false;
}

}  // namespace outbound
