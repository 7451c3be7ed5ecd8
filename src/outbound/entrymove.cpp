/*
 * Plans a move of one entry and carries it out. Both plan functions go through planTarget, which
 * settles the target, the merge question and the flags to take; a plan without refusal or target
 * means there is nothing to do. performMove takes the flags, looks at the target again, and either
 * replaces a marker or moves content through moveInto. The entry is renamed only after the files
 * have changed.
 */
#include "outbound/entrymove.h"

#include <cerrno>
#include <cstring>

#include "outbound/filemove.h"
#include "outbound/mergecontent.h"
#include "platform/filesystem.h"

namespace outbound {

namespace {

// Above this a zone's directory extension (three hexadecimal digits) is a lower zone's.
constexpr uint16_t kHighestZone = 0xFFF;

// The target of e's mail: base name of a, extension ext, in a's directory.
EntryMove planTarget(const OutboundSite& site, const TOutboundEntry& e, const NodeAddress& a,
                     const std::string& ext) {
    EntryMove move;
    move.address = a;
    // Zone 4098 is 0x1002, and its last three digits "002" would lead to the directory of zone 2.
    // The test comes before OutboundDir, so no directory is made for such a zone.
    if (a.Zone > kHighestZone) {
        move.refusal = AddressText(a) + ": zones above 4095 have no outbound of their own";
        return move;
    }
    // This can create the zone or point directory already while planning, before any question
    // about merging.
    const OutboundPath dir = OutboundDir(site, a);
    if (!dir) {
        move.refusal = "no outbound directory for " + AddressText(a);
        return move;
    }
    // A target that exists in another case is that file.
    move.target = platform::resolveExisting(dir.dir + FlowBaseName(a) + ext);
    // A first answer, used for the question to the user; performMove tests again once it holds the
    // flags.
    move.targetExists = platform::exists(move.target);
    move.markerOnly = IsMarkerFile(e);
    // A packet goes into an existing target without a question, and a marker has no mail to merge.
    move.asksMerge = !e.IsPacket && !move.markerOnly;
    // A marker holds no mail of its own: only the target's node is flagged.
    if (!move.markerOnly) move.flags.push_back({e.Address, e.Dir});
    // For a flavour change this can be the same place as the one above; BusyFlags::take skips the
    // repeat.
    move.flags.push_back({a, dir.dir});
    return move;
}

ActionOutcome outcome(ActionOutcome::Result result, std::string message = {}) {
    return {result, std::move(message)};
}

// A marker gives way to an empty flow file of the new flavour, unless one exists.
ActionOutcome replaceMarker(const EntryMove& move, TOutboundEntry& e, bool targetExists) {
    // The target is made before the marker is removed, so a failure here leaves the marker in
    // place. An existing target is not written to and keeps its lines.
    if (!targetExists && !platform::replaceFile(move.target, {}))
        return outcome(ActionOutcome::Result::failed,
                       "cannot write " + move.target + ": " + std::strerror(errno));
    if (!platform::removeExactFile(e.EntryPath()))
        return outcome(ActionOutcome::Result::failed,
                       "cannot delete " + e.EntryPath() + ": " + std::strerror(errno));
    if (targetExists) return outcome(ActionOutcome::Result::gone);
    renameEntry(e, move.address, platform::directoryOf(move.target),
                platform::fileNameOf(move.target));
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

ActionOutcome performMove(const EntryMove& move, TOutboundEntry& e, bool mergeAgreed) {
    if (!move.refusal.empty()) return outcome(ActionOutcome::Result::refused, move.refusal);
    if (move.target.empty()) return outcome(ActionOutcome::Result::unchanged);
    // Released by the destructor on every return below, including targetAppeared, so no node stays
    // flagged while the user is being asked.
    BusyFlags flags;
    const FlagResult taken = flags.take(move.flags);
    if (taken.status == FlagResult::Status::busy)
        return outcome(ActionOutcome::Result::busy, taken.message);
    if (taken.status == FlagResult::Status::failed)
        return outcome(ActionOutcome::Result::failed, taken.message);
    // The mailer may have made the target while the user was asked.
    const bool targetExists = platform::exists(move.target);
    // Returns before anything is moved; the caller can ask and call again with mergeAgreed set.
    if (move.asksMerge && targetExists && !mergeAgreed)
        return outcome(ActionOutcome::Result::targetAppeared);
    if (move.markerOnly) return replaceMarker(move, e, targetExists);

    // moveInto does the file work and calls this builder for the new content. A packet is rebuilt
    // with the planned password and address; a flow file's lines are added to those of the target,
    // or to empty text when there is no target.
    const MoveResult moved = moveInto(
        e.EntryPath(), move.target,
        [&](std::string_view source, const std::optional<std::string>& target) {
            if (e.IsPacket) return CopyPacket(source, target, move.password, move.address);
            return BuiltContent{appendFlowLines(target.value_or(std::string()), source), {}, false};
        });
    switch (moved.status) {
        case MoveResult::Status::refused:
            return outcome(ActionOutcome::Result::refused, moved.message);
        case MoveResult::Status::failed:
            return outcome(ActionOutcome::Result::failed, moved.message);
        case MoveResult::Status::moved:
            break;
    }
    // Uses what moveInto found when it read the target, not the earlier test. e keeps its old name
    // here, since the caller drops it.
    if (moved.targetExisted || move.leavesList)
        return outcome(ActionOutcome::Result::gone, moved.message);
    renameEntry(e, move.address, platform::directoryOf(move.target),
                platform::fileNameOf(move.target));
    // The message can be filled even now, when the mail has moved but the renamed source could not
    // be deleted.
    return outcome(ActionOutcome::Result::updated, moved.message);
}

}  // namespace outbound
