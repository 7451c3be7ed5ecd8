#pragma once
// The busy flags through which BinkleyTerm-style mailers and tossers keep each other
// off a node's outbound files: "<base name>.bsy" beside them while one works on them.

#include <string>
#include <vector>

#include "outbound/nodeaddress.h"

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

// The flags this program holds; released when it ends.
class BusyFlags {
  public:
    BusyFlags() = default;
    ~BusyFlags() { release(); }
    BusyFlags(const BusyFlags&) = delete;
    BusyFlags& operator=(const BusyFlags&) = delete;

    // Takes the flag of every place, in address order so that two programs taking
    // flags of the same nodes cannot each wait for the other. A node whose .bsy or
    // .csy exists (in any case), or whose flag another program creates first, is
    // busy ("<address> is busy; nothing changed"); a flag that cannot be made for
    // another reason fails ("cannot write in <dir>: <reason>"). Unless all were
    // taken, every flag taken here is released again.
    FlagResult take(std::vector<FlagPlace> places);
    // Removes exactly the flags created here; before any box is shown.
    void release();

    const std::vector<std::string>& created() const { return created_; }

  private:
    std::vector<std::string> created_;
};

}  // namespace outbound
