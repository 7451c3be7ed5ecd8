#pragma once
// Sessions of every kind between three binkd nodes on 127.0.0.1: A 2:5020/1 ("Alice
// Sysop") and C 2:5020/3 ("Carol Sysop") call B 2:5020/2 ("Bob Sysop"), which serves;
// A also lists 2:5020/9 where nothing listens. Each step waits for what binkd writes,
// never for a fixed time. LOGLENS_BINKD_KEEP=<dir> keeps the logs (a.log, b.log,
// c.log) to cut fixtures from.

#include <cstdint>
#include <string>

#include "support/binkdnodes.h"

namespace binkdpeer {

class BinkdScenarios {
  public:
    // The nodes in dir (ending in "/"); A's outbound relative to its directory dir + "a/".
    explicit BinkdScenarios(const std::string& dir, const std::string& outboundOfA = "out");

    BinkdSite site;
    BinkdNode& a;
    BinkdNode& b;
    BinkdNode& c;

    // Starts B; false (see failure()) when it does not listen.
    bool start();
    // A polls B with nothing to send either way.
    bool emptyPoll();
    // A sends B a packet and an attached file (removed when sent), B has a hold packet
    // and a file for A.
    bool bothWays();
    // C sends B a crash file attach.
    bool fileAttach();
    // C calls B with a wrong password.
    bool wrongPassword();
    // A calls 2:5020/9: the connection is refused. The poll binkd leaves is removed.
    bool refused();
    // A sends B a file slowly while C's call to B comes and goes.
    bool twoAtOnce();
    // A's call that sends B a large file, once bytes of it have arrived: both hold
    // their busy flags then. Null (see failure()) when it does not get so far.
    BinkdProcess* largeSendUnderWay();
    // A is killed while it sends B a large file.
    bool killedMidTransfer();
    // B is stopped (SIGTERM) while A sends it another.
    bool serverStoppedMidTransfer();
    // All of the above.
    bool runAll();

    const std::string& failure() const { return failure_; }

    // What the steps send, for the figures binkd must report.
    static constexpr int64_t kReportSize = 1500;    // A's attach in bothWays
    static constexpr int64_t kNodelistSize = 2500;  // B's file for A
    static constexpr int64_t kPhotoSize = 4000;     // C's attach
    static constexpr int64_t kSlowSize = 300000;    // twoAtOnce, at 200k/s
    static constexpr int64_t kLargeSize = 4000000;  // killedMidTransfer, serverStoppedMidTransfer
    int64_t packetSize(const BinkdNode& from, const BinkdNode& to) const;

    // A packet from from to to in from's outbound, under the extension given.
    void queuePacket(const BinkdNode& from, const BinkdNode& to, const std::string& ext);
    // A file of size bytes in from's files/ and a flow file (extension ext) naming it.
    void queueFile(const BinkdNode& from, const BinkdNode& to, const std::string& ext,
                   const std::string& name, int64_t size, bool removeWhenSent);

  private:
    bool fail(const std::string& what);
    bool pollDone(const BinkdNode& from, const BinkdNode& to);
    std::string failure_;
    int packets_ = 0;
};

}  // namespace binkdpeer
