#include "outbound/busyflags.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "outbound/address.h"
#include "platform/file.h"
#include "platform/filesystem.h"

namespace outbound {

FlagResult BusyFlags::take(std::vector<FlagPlace> places) {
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
                              "cannot write in " + place.dir + ": " + std::strerror(error)};
        };
        std::optional<platform::SiteDir> dir = openOutboundDir(site_, place.dir);
        if (!dir) return failed(errno);
        const std::string base = FlowBaseName(place.address);
        const std::string busy = AddressText(place.address) + " is busy; nothing changed";
        if (dir->stat(base + ".bsy") || dir->stat(base + ".csy")) {
            release();
            return {FlagResult::Status::busy, busy};
        }
        platform::File flag;
        if (!dir->openFile(flag, base + ".bsy", platform::OpenMode::CreateExclusive)) {
            if (flag.error() != EEXIST) return failed(flag.error());
            release();
            return {FlagResult::Status::busy, busy};
        }
        held_.push_back({std::move(*dir), base + ".bsy"});
    }
    return {};
}

void BusyFlags::release() {
    for (const Held& flag : held_)
        flag.dir.remove(flag.name);
    held_.clear();
}

std::vector<std::string> BusyFlags::created() const {
    std::vector<std::string> paths;
    for (const Held& flag : held_)
        paths.push_back(flag.dir.path() + flag.name);
    return paths;
}

}  // namespace outbound
