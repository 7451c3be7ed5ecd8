/*
 * Remembers the directories made through make and undoes them on destruction, walking backwards so
 * that children go before parents; keep empties the record, leaving nothing to undo.
 */
#include "outbound/newdirectories.h"

#include <cerrno>

namespace outbound {

NewDirectories::~NewDirectories() {
    const int error = errno;  // the caller's failure stays what it was
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        const auto parent = openOutboundDir(site_, platform::directoryOf(*it));
        if (parent) parent->removeDirectory(platform::fileNameOf(*it));
    }
    errno = error;
}

std::optional<platform::SiteDir> NewDirectories::make(const std::string& dir) {
    return openOutboundDir(site_, dir, &made_);
}

}  // namespace outbound
