#pragma once
// Debian's crashmail tosser as a real peer: it routes netmails to the nodes asked
// for and writes real type 2+ packets and flow files into a BinkleyTerm-style
// outbound, with lower-case names (out/0069002a.cut, out.003/02790001.pnt/...).

#include <cstdint>
#include <string>
#include <vector>

#include "outbound/nodeaddress.h"

namespace outbound {

enum class CrashmailFlavour { Normal, Crash, Hold, Direct };

struct CrashmailMail {
    NodeAddress to;
    CrashmailFlavour flavour = CrashmailFlavour::Normal;
    bool attach = false;  // a file attach as well: a flow file of the same flavour
};

// The first of crashwrite and crashmail that is not on PATH; empty when both are.
std::string missingCrashmailTool();

// Writes crashmail's settings and work directories into dir (ending in "/"), one
// netmail packet per mail with crashwrite, and lets crashmail toss them into the
// outbound dir + "out". The system's own address is in mainZone, so mail of that
// zone lies in "out" itself and other zones in "out.zzz". Crashmail sends a point's
// crash and direct mail to its boss; use normal or hold for mail to a point.
class CrashmailOutbound {
  public:
    CrashmailOutbound(std::string dir, uint16_t mainZone, const std::vector<CrashmailMail>& mails);

    bool ok() const { return ok_; }  // every run ended with exit code 0
    std::string output() const;      // what the runs printed, for a failure's message
    std::string base() const { return dir_ + "out"; }
    // Every file below the outbound base and its zone directories, as paths
    // relative to dir ("out.003/02790001.pnt/00000002.hut"), sorted.
    std::vector<std::string> files() const;

    // Tosses a copy of the packet in a site of its own and gives how many messages
    // crashmail read from it; -1 when it could not toss it.
    int tossedMessages(const std::string& packet) const;

  private:
    explicit CrashmailOutbound(std::string dir) : dir_(std::move(dir)) {}
    bool run(const std::vector<std::string>& args) const;

    std::string dir_;
    bool ok_ = false;
};

}  // namespace outbound
