#pragma once
// What a flavour change or a re-addressing does to one listed entry, worked out
// before anything is written and then carried out under the busy flags of the
// nodes it touches. The questions to the user come between the two.

#include <string>
#include <string_view>
#include <vector>

#include "outbound/address.h"
#include "outbound/busyflags.h"
#include "outbound/filemove.h"
#include "outbound/outboundentry.h"

namespace outbound {

struct EntryMove {
    OutboundSite site;
    std::string refusal;  // not empty: the move cannot be made (the text says why)
    std::string target;   // the file that receives the mail, found in any case
    bool targetExists = false;
    bool asksMerge = false;   // an existing target needs the user's consent
    bool markerOnly = false;  // a marker: no content moves, the target is only made
    bool leavesList = false;  // the entry leaves this zone's list even without a merge
    NodeAddress address;      // the entry's address afterwards
    std::string password;     // a packet's new header password
    std::vector<FlagPlace> flags;
};

// The flavours' letters in the order of the flavour indices.
inline constexpr std::string_view kFlavours = "ICDNH";

// Alt+C to flavour index 0..4 of kFlavours. A file request, or an index that is no
// flavour, has no move (refusal empty and target empty).
EntryMove planFlavourChange(const OutboundSite& site, const TOutboundEntry& e, int flavour,
                            const std::string& password);
// Alt+R to address b. A busy flag or status marker has no move.
EntryMove planReaddress(const OutboundSite& site, const TOutboundEntry& e, const NodeAddress& b,
                        const std::string& password);

struct ActionOutcome {
    enum class Result {
        unchanged,       // nothing was to be done
        updated,         // e names its new file
        gone,            // e's file is gone from the list
        busy,            // a node is busy: nothing changed
        refused,         // the move cannot be made: nothing changed
        failed,          // something could not be read or written: the source is kept
        targetAppeared,  // the target appeared since the question: ask again
    };
    Result result = Result::unchanged;
    std::string message;  // for the box; may accompany updated and gone
};

// Takes the flags, tests the target again, moves the mail and updates e. The flags
// are released before it returns. progress hears how far the copy has come and may
// cancel it (unchanged: nothing changed).
ActionOutcome performMove(const EntryMove& move, TOutboundEntry& e, bool mergeAgreed,
                          const MoveProgress& progress = {});

}  // namespace outbound
