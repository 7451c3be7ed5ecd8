/*
 * Takes, annotates and removes the .bsy files that reserve a node's outbound files, and parses the
 * content of such a flag. take sorts the places, then creates the flags one by one, recording each
 * in held_ with its open directory. note, release and created work from held_ alone. When one flag
 * cannot be had, take releases what is held before it returns.
 */
#include "outbound/busyflags.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "outbound/address.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/filesystem.h"

namespace outbound {

FlagResult BusyFlags::take(std::vector<FlagPlace> places) {
    // The directory breaks ties, so equal places end up side by side; the duplicate check below
    // compares neighbours only.
    std::stable_sort(places.begin(), places.end(), [](const FlagPlace& a, const FlagPlace& b) {
        const int order = CompareAddress(a.address, b.address);
        return order != 0 ? order < 0 : a.dir < b.dir;
    });
    for (size_t i = 0; i < places.size(); ++i) {
        const FlagPlace& place = places[i];
        if (i > 0 && SameAddress(place.address, places[i - 1].address) &&
            place.dir == places[i - 1].dir)
            continue;  // one flag per node and directory
        const auto failed = [&](int error) {
            release();
            return FlagResult{FlagResult::Status::failed,
                              platform::cannot("write in", place.dir, error)};
        };
        std::optional<platform::SiteDir> dir = openOutboundDir(site_, place.dir);
        // errno is read at once, before release or another call can change it.
        if (!dir) return failed(errno);
        const std::string base = FlowBaseName(place.address);
        const std::string busy = AddressText(place.address) + " is busy; nothing changed";
        // A .csy also means busy, though only a .bsy is ever created here.
        if (dir->stat(base + ".bsy") || dir->stat(base + ".csy")) {
            release();
            return {FlagResult::Status::busy, busy};
        }
        platform::File flag;
        // Exclusive creation closes the gap after the check above: if another program makes the
        // file in between, EEXIST reports the node as busy.
        if (!dir->openFile(flag, base + ".bsy", platform::OpenMode::CreateExclusive)) {
            if (flag.error() != EEXIST) return failed(flag.error());
            release();
            return {FlagResult::Status::busy, busy};
        }
        (void)flag.write(std::string(kOwnFlagMark) + std::to_string(::getpid()) + "\r\n");
        // Recorded only once created, so release cannot remove a peer's flag.
        held_.push_back({place, std::move(*dir), base + ".bsy"});
    }
    return {};
}

void BusyFlags::release() {
    for (const Held& flag : held_)
        flag.dir.remove(flag.name);
    held_.clear();
}

bool BusyFlags::note(const FlagPlace& place, std::string_view line) {
    for (const Held& flag : held_) {
        if (!SameAddress(flag.place.address, place.address) || flag.place.dir != place.dir)
            continue;
        platform::File file;
        return flag.dir.openFile(file, flag.name, platform::OpenMode::Append) &&
               file.write(std::string(line) + "\r\n");
    }
    return false;
}

// "LOGLENS 1234\r\ndone x\r\n" gives pid 1234 and the single line "done x"; empty lines are
// dropped.
std::optional<OwnFlag> ownFlagOf(std::string_view content) {
    if (!content.starts_with(kOwnFlagMark)) return std::nullopt;
    OwnFlag flag;
    bool first = true;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (first) {
            const std::string_view digits = line.substr(kOwnFlagMark.size());
            if (digits.empty() ||
                digits.find_first_not_of("0123456789") != std::string_view::npos ||
                digits.size() > 9)
                return std::nullopt;
            flag.pid = std::stol(std::string(digits));
            first = false;
        } else if (!line.empty()) {
            flag.lines.emplace_back(line);
        }
    }
    if (first) return std::nullopt;
    return flag;
}

std::vector<std::string> BusyFlags::created() const {
    std::vector<std::string> paths;
    for (const Held& flag : held_)
        paths.push_back(flag.dir.path() + flag.name);
    return paths;
}

}  // namespace outbound
