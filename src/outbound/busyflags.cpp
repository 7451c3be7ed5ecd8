/*
 * Takes a set of busy flags as a whole or not at all. The places are sorted, repeated ones
 * skipped, and each flag file created in turn; its path goes into created_, which release uses to
 * undo the work after a failure or when the holder is done.
 */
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
        // Sorting has put equal places next to each other. Without this skip, the second one would
        // find the flag just made for the first and report the node as busy.
        if (i > 0 && SameAddress(place.address, places[i - 1].address) &&
            place.dir == places[i - 1].dir)
            continue;  // one flag per node and directory
        const std::string base = place.dir + FlowBaseName(place.address);
        const std::string busy = AddressText(place.address) + " is busy; nothing changed";
        if (platform::exists(base + ".bsy") || platform::exists(base + ".csy")) {
            release();
            return {FlagResult::Status::busy, busy};
        }
        platform::File flag;
        // The exclusive create settles the race that the test above leaves open: if another
        // program makes the flag in between, this fails with EEXIST and counts as busy.
        if (!flag.open(base + ".bsy", platform::OpenMode::CreateExclusive)) {
            const int error = flag.error();
            release();
            if (error == EEXIST) return {FlagResult::Status::busy, busy};
            return {FlagResult::Status::failed,
                    "cannot write in " + place.dir + ": " + std::strerror(error)};
        }
        // Recorded only once the file has been created here, so release does not remove another
        // program's flag.
        created_.push_back(base + ".bsy");
    }
    return {};
}

void BusyFlags::release() {
    for (const std::string& flag : created_)
        platform::removeExactFile(flag);
    // Clearing the list lets release be called again, as the destructor does, without removing a
    // flag that someone else has made since.
    created_.clear();
}

}  // namespace outbound
