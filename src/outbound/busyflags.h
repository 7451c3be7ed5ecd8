#pragma once
// The busy flags through which BinkleyTerm-style mailers and tossers keep each other
// off a node's outbound files: "<base name>.bsy" beside them while one works on them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "outbound/address.h"
#include "outbound/nodeaddress.h"
#include "platform/sitedir.h"

namespace outbound {

// Where the flag of an address goes: the directory of the files acted on.
struct FlagPlace {
    NodeAddress address;
    std::string dir;  // ends in "/"
};

// A flag this program makes starts with this and its process id, so that one left by
// a run that ended without removing it can be told from a peer's; a move it guards
// adds a line for each step that a later run must know of.
inline constexpr std::string_view kOwnFlagMark = "LOGLENS ";
struct OwnFlag {
    long pid = 0;
    std::vector<std::string> lines;  // after the first
};
// The flag's content when it is one of ours.
std::optional<OwnFlag> ownFlagOf(std::string_view content);
// The line of a move's flag that says its target holds the mail of the file taken
// aside under the name that follows.
inline constexpr std::string_view kMoveDone = "done ";

struct FlagResult {
    enum class Status { taken, busy, failed };
    Status status = Status::taken;
    std::string message;  // for the user, unless taken
};

// The flags this program holds in the outbound of a site; released when it ends.
class BusyFlags {
  public:
    explicit BusyFlags(OutboundSite site) : site_(std::move(site)) {}
    ~BusyFlags() { release(); }
    BusyFlags(const BusyFlags&) = delete;
    BusyFlags& operator=(const BusyFlags&) = delete;

    // Takes the flag of every place, in address order so that two programs taking
    // flags of the same nodes cannot each wait for the other. A node whose .bsy or
    // .csy exists (in any case), or whose flag another program creates first, is
    // busy ("<address> is busy; nothing changed"); a flag that cannot be made for
    // another reason fails ("cannot write in <dir>: <reason>"). Each flag is made in
    // its directory as openOutboundDir enters it. Unless all were taken, every flag
    // taken here is released again.
    FlagResult take(std::vector<FlagPlace> places);
    // Removes exactly the flags created here; before any box is shown.
    void release();
    // Adds a line to the flag held for place, in one write; false when none is held
    // or it cannot be written.
    bool note(const FlagPlace& place, std::string_view line);

    // The paths of the flags held.
    std::vector<std::string> created() const;

  private:
    struct Held {
        FlagPlace place;
        platform::SiteDir dir;
        std::string name;
    };
    OutboundSite site_;
    std::vector<Held> held_;
};

}  // namespace outbound
