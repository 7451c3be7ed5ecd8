#include "outbound/entrymove.h"

#include <cerrno>

#include "outbound/filemove.h"
#include "outbound/mergecontent.h"
#include "outbound/newdirectories.h"
#include "platform/failure.h"
#include "platform/filesystem.h"

namespace outbound {

namespace {

// A file of the outbound: its directory, entered as openOutboundDir does (none while
// it does not exist), and its name there.
struct Place {
    std::string dirPath;
    std::optional<platform::SiteDir> dir;
    std::string name;
    std::string path() const { return (dir ? dir->path() : dirPath) + name; }
};

Place placeOf(const OutboundSite& site, const std::string& dir, const std::string& name) {
    Place place{dir, openOutboundDir(site, dir), name};
    if (place.dir) place.name = place.dir->spelled(name);
    return place;
}

bool exists(const Place& place) {
    return place.dir && place.dir->stat(place.name).has_value();
}

// Above this a zone's directory extension (three hexadecimal digits) is a lower zone's.
constexpr uint16_t kHighestZone = 0xFFF;

// The target of e's mail: base name of a, extension ext, in a's directory.
EntryMove planTarget(const OutboundSite& site, const TOutboundEntry& e, const NodeAddress& a,
                     const std::string& ext) {
    EntryMove move;
    move.site = site;
    move.address = a;
    if (a.Zone > kHighestZone) {
        move.refusal = AddressText(a) + ": zones above 4095 have no outbound of their own";
        return move;
    }
    const OutboundPath dir = OutboundDir(site, a);
    if (!dir) {
        move.refusal = dir.message;
        return move;
    }
    // A target that exists in another case is that file; a new one takes the case of
    // the entry's name.
    const Place target = placeOf(site, dir.dir, inCaseOf(e.Name, FlowBaseName(a) + ext));
    move.target = target.path();
    move.targetExists = exists(target);
    move.markerOnly = IsMarkerFile(e);
    move.asksMerge = !e.IsPacket && !move.markerOnly;
    // A marker holds no mail of its own: only the target's node is flagged.
    if (!move.markerOnly) move.flags.push_back({e.Address, e.Dir});
    move.flags.push_back({a, dir.dir});
    return move;
}

ActionOutcome outcome(ActionOutcome::Result result, std::string message = {}) {
    return {result, std::move(message)};
}

ActionOutcome failure(std::string_view action, const std::string& path) {
    return outcome(ActionOutcome::Result::failed, platform::cannot(action, path, errno));
}

// The flags of the places whose directory exists first; then the target's missing
// directory is made and its flag taken, so that a busy node leaves no directory behind.
FlagResult takeFlags(BusyFlags& flags, NewDirectories& made, const EntryMove& move) {
    const std::string targetDir = platform::directoryOf(move.target);
    std::vector<FlagPlace> existing, missing;
    for (const FlagPlace& place : move.flags) {
        const bool make = place.dir == targetDir && !openOutboundDir(move.site, place.dir);
        (make ? missing : existing).push_back(place);
    }
    FlagResult taken = flags.take(existing);
    if (taken.status != FlagResult::Status::taken || missing.empty()) return taken;
    for (const FlagPlace& place : missing) {
        if (!made.make(place.dir)) {
            flags.release();
            return {FlagResult::Status::failed, platform::cannot("make", place.dir, errno)};
        }
    }
    return flags.take(missing);
}

// A marker gives way to an empty flow file of the new flavour, unless one exists.
ActionOutcome replaceMarker(const Place& target, const Place& source, const EntryMove& move,
                            TOutboundEntry& e, bool targetExists) {
    if (!targetExists && !target.dir->replace(target.name, {}))
        return failure("write", target.path());
    if (!source.dir->remove(source.name)) return failure("delete", source.path());
    if (targetExists) return outcome(ActionOutcome::Result::gone);
    renameEntry(e, move.address, *target.dir, target.name);
    return outcome(ActionOutcome::Result::updated);
}

}  // namespace

EntryMove planFlavourChange(const OutboundSite& site, const TOutboundEntry& e, int flavour,
                            const std::string& password) {
    if (e.isNavigation() || e.Ext == ".REQ" || flavour < 0 ||
        flavour >= static_cast<int>(kFlavours.size()))
        return {};
    char letter = kFlavours[static_cast<size_t>(flavour)];
    // N does not appear in the extension: index 3 gives ".OUT" for a packet and ".FLO" for a flow
    // file, while index 1 gives ".CUT" and ".CLO".
    if (letter == 'N') letter = e.IsPacket ? 'O' : 'F';
    EntryMove move =
        planTarget(site, e, e.Address, std::string(".") + letter + (e.IsPacket ? "UT" : "LO"));
    move.password = password;
    return move;
}

EntryMove planReaddress(const OutboundSite& site, const TOutboundEntry& e, const NodeAddress& b,
                        const std::string& password) {
    // Moving to the same address would make the entry its own target, so it counts as nothing to
    // do.
    if (e.isNavigation() || IsMarkerFile(e) || SameAddress(e.Address, b)) return {};
    EntryMove move = planTarget(site, e, b, e.Ext);
    move.password = password;
    // A packet moved to another zone is not marked this way; it stays listed under its new name
    // unless it was merged.
    move.leavesList = !e.IsPacket && b.Zone != e.Address.Zone;
    return move;
}

ActionOutcome performMove(const EntryMove& move, TOutboundEntry& e, bool mergeAgreed,
                          const MoveProgress& progress) {
    if (!move.refusal.empty()) return outcome(ActionOutcome::Result::refused, move.refusal);
    if (move.target.empty()) return outcome(ActionOutcome::Result::unchanged);
    // Declared first, so removed last: the flags go before the directories they are in.
    NewDirectories made(move.site);
    BusyFlags flags(move.site);
    const FlagResult taken = takeFlags(flags, made, move);
    if (taken.status == FlagResult::Status::busy)
        return outcome(ActionOutcome::Result::busy, taken.message);
    if (taken.status == FlagResult::Status::failed)
        return outcome(ActionOutcome::Result::failed, taken.message);
    const Place source = placeOf(move.site, e.Dir, e.Name);
    if (!source.dir) return failure("read", e.EntryPath());
    const Place target =
        placeOf(move.site, platform::directoryOf(move.target), platform::fileNameOf(move.target));
    if (!target.dir) return failure("write", move.target);
    // The mailer may have made the target while the user was asked.
    const bool targetExists = exists(target);
    if (move.asksMerge && targetExists && !mergeAgreed)
        return outcome(ActionOutcome::Result::targetAppeared);
    if (move.markerOnly) {
        const ActionOutcome done = replaceMarker(target, source, move, e, targetExists);
        if (done.result != ActionOutcome::Result::failed) made.keep();
        return done;
    }

    const MoveResult moved =
        moveInto(*source.dir, source.name, *target.dir, target.name,
                 [&](const ByteSource& source, const ByteSource* target) {
                     if (e.IsPacket) return CopyPacket(source, target, move.password, move.address);
                     return FlowLines(source, target);
                 },
                 {progress, [&](const std::string& aside) {
                      flags.note({e.Address, e.Dir}, std::string(kMoveDone) + aside);
                  }});
    switch (moved.status) {
        case MoveResult::Status::refused:
            return outcome(ActionOutcome::Result::refused, moved.message);
        case MoveResult::Status::failed:
            return outcome(ActionOutcome::Result::failed, moved.message);
        case MoveResult::Status::cancelled:
            return outcome(ActionOutcome::Result::unchanged);
        case MoveResult::Status::moved:
            made.keep();
            break;
    }
    if (moved.targetExisted || move.leavesList)
        return outcome(ActionOutcome::Result::gone, moved.message);
    renameEntry(e, move.address, *target.dir, target.name);
    return outcome(ActionOutcome::Result::updated, moved.message);
}

}  // namespace outbound
