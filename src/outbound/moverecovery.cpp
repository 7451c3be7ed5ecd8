/*
 * Repairs a directory in two passes over one list of its names. The first reads the busy flags: a
 * node whose flag may be live is left alone, while a stale flag of this program gives the names
 * its move had finished with. The second removes or restores the leftover files of the other
 * nodes. The stale flags go last, so that a repair which is itself cut off can start again with
 * the same knowledge.
 */
#include "outbound/moverecovery.h"

#include <signal.h>
#include <unistd.h>
#include <cerrno>

#include <set>
#include <string>
#include <vector>

#include "outbound/busyflags.h"
#include "platform/ascii.h"
#include "platform/dirsearch.h"

namespace outbound {

namespace {

constexpr int64_t kMaxFlagBytes = 4096;

bool running(long pid) {
    // Signal 0 only tests whether the process exists; EPERM means it does but belongs to another
    // user, so it counts as running.
    return pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The base name of a file, in upper case: the node it belongs to.
std::string nodeOf(std::string_view name) {
    return platform::upperAscii(name.substr(0, name.rfind('.')));
}

bool isFlagName(std::string_view name) {
    // Without a dot rfind gives npos, which min cuts to the size, so the extension is empty and
    // substr does not throw.
    const std::string ext =
        platform::upperAscii(name.substr(std::min(name.size(), name.rfind('.'))));
    return ext == ".BSY" || ext == ".CSY";
}

std::optional<OwnFlag> readOwnFlag(const platform::SiteDir& dir, const std::string& name) {
    platform::File file;
    if (!dir.openFile(file, name, platform::OpenMode::Read)) return std::nullopt;
    std::string content(static_cast<size_t>(kMaxFlagBytes), '\0');
    const int64_t n = file.read(content.data(), kMaxFlagBytes);
    if (n <= 0) return std::nullopt;
    content.resize(static_cast<size_t>(n));
    return ownFlagOf(content);
}

}  // namespace

void recoverInterruptedMoves(const platform::SiteDir& dir) {
    // Gathered before anything changes, since the steps below remove and rename entries of the
    // directory being searched.
    std::vector<std::string> names;
    platform::DirSearch search = dir.search("*.*", platform::faHidden);
    for (platform::DirEntry found; search.next(found);)
        names.push_back(found.name);

    std::set<std::string> busyNodes, doneAsides;
    std::vector<std::string> staleFlags;
    for (const std::string& name : names) {
        if (!isFlagName(name)) continue;
        const std::optional<OwnFlag> own = readOwnFlag(dir, name);
        // A flag that is unreadable, empty or not recognised as ours counts as live.
        if (!own || running(own->pid)) {
            busyNodes.insert(nodeOf(name));
            continue;
        }
        staleFlags.push_back(name);
        for (const std::string& line : own->lines)
            if (line.starts_with(kMoveDone)) doneAsides.insert(line.substr(kMoveDone.size()));
    }
    for (const std::string& name : names) {
        if (const auto replaced = platform::SiteDir::nameOfTemporary(name)) {
            // A new content that never took its file's place.
            if (busyNodes.count(nodeOf(*replaced)) == 0) dir.remove(name);
            continue;
        }
        const std::optional<std::string> original = platform::SiteDir::nameTakenAside(name);
        if (!original || busyNodes.count(nodeOf(*original)) != 0) continue;
        if (doneAsides.count(name) != 0)
            dir.remove(name);  // its mail is in the target already
        else
            dir.renameNew(name, *original);  // kept aside when the name was taken since
    }
    for (const std::string& flag : staleFlags)
        dir.remove(flag);
}

}  // namespace outbound
