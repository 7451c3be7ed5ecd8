/*
 * Plays a sequence of calls between three binkd nodes, each step queueing what it needs, making a
 * call through the site and judging the result by exit status or by a line in B's log. A step that
 * goes wrong ends in fail(), which gathers the logs and returns false. The steps build on each
 * other: start() has to come first, and stopping B comes last because no call can reach it
 * afterwards.
 */
#include "support/binkdscenarios.h"

#include <cstdlib>
#include <filesystem>

namespace binkdpeer {

namespace {

namespace fs = std::filesystem;

// queuePacket and packetSize both take their text from here, which keeps the computed size equal
// to that of the packet written.
std::string packetText(const BinkdNode& from) {
    return "Greetings from " + from.sysop() + ".";
}

// Bytes that do not compress, so that a rate limit holds for them.
std::string noise(int64_t size) {
    std::string bytes(static_cast<size_t>(size), '\0');
    // A xorshift generator: the state must not start at zero, since it would then stay zero and
    // give bytes that compress perfectly. The fixed start makes the content the same in every run.
    uint32_t x = 2463534242u;
    for (char& ch : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        ch = static_cast<char>(x);
    }
    return bytes;
}

// Waits until a partial file in dir has bytes in it: a transfer is under way.
bool waitForPartial(const std::string& dir) {
    return waitUntil([&] {
        std::error_code ec;
        // When dir cannot be opened, ec takes the error and the loop has no entries, which counts
        // as not yet.
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".dt" && e.file_size(ec) > 0) return true;
        return false;
    });
}

}  // namespace

// The references are bound to nodes that site holds, so site has to be declared, and thereby
// built, before them. The site keeps each node behind a pointer of its own, so adding the next one
// does not move it.
BinkdScenarios::BinkdScenarios(const std::string& dir, const std::string& outboundOfA)
    : site(dir),
      a(site.add("a", "2:5020/1", "Alice Sysop", outboundOfA)),
      b(site.add("b", "2:5020/2", "Bob Sysop")),
      c(site.add("c", "2:5020/3", "Carol Sysop")) {
    // A's sends to B are slow enough to be caught in the middle.
    site.link(a, b, "pwab", "-bw 200k");
    // A link is one node's view of another, so each pair needs two, with the same password on both
    // sides.
    site.link(b, a, "pwab");
    site.link(b, c, "pwcb");
    site.link(c, b, "pwcb");
    site.linkNowhere(a, "2:5020/9");
}

// Returns false in every case, so that a step can end in "condition || fail(...)". The logs are
// copied as they stand at that moment, and a later failure replaces the text.
bool BinkdScenarios::fail(const std::string& what) {
    failure_ =
        what + "\n" + site.failure() + "\nA:\n" + a.log() + "\nB:\n" + b.log() + "\nC:\n" + c.log();
    return false;
}

int64_t BinkdScenarios::packetSize(const BinkdNode& from, const BinkdNode& to) const {
    return static_cast<int64_t>(
        netmailPacket(from.address(), to.address(), packetText(from)).size());
}

// Each packet is dated an hour further back than the one before: the first is one hour old, the
// second two, so no two of a run share a time.
void BinkdScenarios::queuePacket(const BinkdNode& from, const BinkdNode& to,
                                 const std::string& ext) {
    const std::string path =
        from.write(from.inOutbound(outboundBaseName(to.address()) + ext),
                   netmailPacket(from.address(), to.address(), packetText(from)));
    // The receiver skips a packet it already has under the same name, size and time,
    // and binkd's names for packets sent in one second may be the same.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(++packets_));
}

// The file is written before the flow file that names it. The name is relative to the node's
// directory, where binkd runs: "^files/report.zip" for a file to be removed when sent.
void BinkdScenarios::queueFile(const BinkdNode& from, const BinkdNode& to, const std::string& ext,
                               const std::string& name, int64_t size, bool removeWhenSent) {
    from.write("files/" + name, noise(size));
    from.write(from.inOutbound(outboundBaseName(to.address()) + ext),
               std::string(removeWhenSent ? "^" : "") + "files/" + name + "\n");
}

bool BinkdScenarios::pollDone(const BinkdNode& from, const BinkdNode& to) {
    return site.poll(from, to.address()) == 0 ||
           fail(from.address() + " could not call " + to.address());
}

bool BinkdScenarios::start() {
    return site.serve(b) || fail("B does not serve");
}

bool BinkdScenarios::emptyPoll() {
    return pollDone(a, b);
}

// All four items are queued before the only call, so a single session carries two files each way.
bool BinkdScenarios::bothWays() {
    queuePacket(a, b, ".out");
    queueFile(a, b, ".flo", "report.zip", kReportSize, true);
    queuePacket(b, a, ".hut");
    queueFile(b, a, ".hlo", "nodelist.z07", kNodelistSize, false);
    return pollDone(a, b);
}

bool BinkdScenarios::fileAttach() {
    queueFile(c, b, ".clo", "photo.jpg", kPhotoSize, true);
    return pollDone(c, b);
}

bool BinkdScenarios::wrongPassword() {
    site.changePassword(c, b, "guessed");
    // The call is expected to end with status 0 although the session fails; the failure shows only
    // in the logs.
    const bool called = pollDone(c, b);
    // Put back whatever the outcome, because C calls B again in twoAtOnce.
    site.changePassword(c, b, "pwcb");
    return called;
}

bool BinkdScenarios::refused() {
    if (site.poll(a, "2:5020/9") != 0) return fail("the call to 2:5020/9 did not end");
    // Else every later call of A's would call it again.
    fs::remove(a.outbound() + outboundBaseName("2:5020/9") + ".dlo");
    return true;
}

bool BinkdScenarios::twoAtOnce() {
    queueFile(a, b, ".flo", "slow.bin", kSlowSize, true);
    // At 200k/s the 300000 bytes take about a second and a half, the time C's call has to fall
    // into. C's packet is queued only once B reports the file.
    BinkdProcess& slow = site.startPoll(a, b.address());
    if (!site.waitForLog(b, "receiving slow.bin")) return fail("A's slow file did not begin");
    queuePacket(c, b, ".out");
    if (!pollDone(c, b)) return false;
    return slow.wait() == 0 || fail("A's slow call did not end");
}

BinkdProcess* BinkdScenarios::largeSendUnderWay() {
    queueFile(a, b, ".flo", "large.bin", kLargeSize, false);
    BinkdProcess& large = site.startPoll(a, b.address());
    // The log line shows that the transfer was announced, the partial file that bytes have
    // arrived.
    if (!site.waitForLog(b, "receiving large.bin") || !waitForPartial(b.dir() + "in")) {
        fail("A's large file did not begin");
        return nullptr;
    }
    return &large;
}

bool BinkdScenarios::killedMidTransfer() {
    BinkdProcess* large = largeSendUnderWay();
    if (large == nullptr) return false;
    large->kill();
    // The killed process cannot report its own end, so B's log has to show it.
    return site.waitForLog(b, "receiving of large.bin interrupted") ||
           fail("B did not see the transfer end");
}

bool BinkdScenarios::serverStoppedMidTransfer() {
    // The flags the killed call left hold B busy until the sysop removes them.
    for (const char* flag : {".bsy", ".csy"})
        fs::remove(a.outbound() + outboundBaseName(b.address()) + flag);
    queueFile(a, b, ".flo", "second.bin", kLargeSize, false);
    BinkdProcess& second = site.startPoll(a, b.address());
    if (!site.waitForLog(b, "receiving second.bin")) return fail("A's second file did not begin");
    site.stopServer(b);
    return second.wait() == 0 || fail("A's call did not end when B stopped");
}

bool BinkdScenarios::runAll() {
    // The chain stops at the first step that fails, as later ones depend on what earlier ones
    // leave behind.
    const bool ran = start() && emptyPoll() && bothWays() && fileAttach() && wrongPassword() &&
                     refused() && twoAtOnce() && killedMidTransfer() && serverStoppedMidTransfer();
    // Also done after a failure, so that the logs copied below are closed.
    site.stopServers();
    if (const char* keep = std::getenv("LOGLENS_BINKD_KEEP"); keep != nullptr && *keep != '\0') {
        fs::create_directories(keep);
        // A node's dir ends in "/", so parent_path() only drops the slash: ".../a/" gives "a" and
        // the copy is a.log.
        for (const BinkdNode* n : {&a, &b, &c})
            fs::copy_file(n->dir() + "binkd.log",
                          std::string(keep) + "/" +
                              fs::path(n->dir()).parent_path().filename().string() + ".log",
                          fs::copy_options::overwrite_existing);
    }
    return ran;
}

}  // namespace binkdpeer
