#pragma once
// The busy flags through which BinkleyTerm-style mailers and tossers keep each other
// off a node's outbound files: "<base name>.bsy" beside them while one works on them.

#include <string>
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

    // The paths of the flags held.
    std::vector<std::string> created() const;

  private:
    struct Held {
        platform::SiteDir dir;
        std::string name;
    };
    OutboundSite site_;
    std::vector<Held> held_;
};

}  // namespace outbound
