#pragma once
// Debian's binkd as a real peer: nodes on 127.0.0.1 in a directory of their own, each
// with its configuration, BinkleyTerm-style outbound, inbounds and log, that hold real
// sessions with each other. Every node line names its host and port, so nothing
// resolves a name or leaves the machine. binkd runs in its node's directory and is
// given names relative to it, however long the path of the temporary directory.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace binkdpeer {

// The binkd program to run; empty when it is not installed (Debian package binkd).
std::string binkdProgram();

// Looks at done every few milliseconds until it holds; false when it did not before
// the timeout, which is generous: the tests wait for what binkd does, not for a time.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::seconds timeout = std::chrono::seconds(60));

// The base name of a zone 2 node's files in the outbound ("139c0002").
std::string outboundBaseName(const std::string& address);

// A binkd process in a process group of its own, with the sessions it forks. Killed
// with its group when it is dropped, whatever the test did.
class BinkdProcess {
  public:
    // Runs binkd in dir with args; its console output goes to dir + "console.txt".
    BinkdProcess(const std::string& dir, const std::vector<std::string>& args);
    ~BinkdProcess();
    BinkdProcess(const BinkdProcess&) = delete;
    BinkdProcess& operator=(const BinkdProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() const { return started() && !reaped_; }
    // Waits for binkd to end; its exit status, or -1 when it was still running after
    // timeout (it is then killed) or ended by a signal.
    int wait(std::chrono::seconds timeout = std::chrono::seconds(60));
    // Ends binkd and its sessions: SIGTERM lets it close its log, SIGKILL does not.
    void stop();
    void kill();

  private:
    void signalGroup(int signal) const;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

class BinkdNode {
  public:
    // The node's directory (ending in "/") holds binkd.cfg, binkd.log, in/ and inb/
    // (secure and unsecure inbound), files/ and its outbound for zone 2: outbound,
    // relative to dir ("out", or another program's: "../../site/out").
    BinkdNode(std::string dir, std::string address, std::string sysop, std::string outbound);

    const std::string& dir() const { return dir_; }
    const std::string& address() const { return address_; }  // "2:5020/1"
    const std::string& sysop() const { return sysop_; }
    uint16_t port() const { return port_; }
    std::string outbound() const { return dir_ + outbound_ + "/"; }
    // The path of name in the outbound, relative to dir.
    std::string inOutbound(const std::string& name) const { return outbound_ + "/" + name; }
    std::string logPath() const { return dir_ + "binkd.log"; }
    std::string log() const;

    // Writes name (relative to the node's directory) with content; its path.
    std::string write(const std::string& name, const std::string& content) const;

  private:
    friend class BinkdSite;
    std::string dir_;
    std::string address_;
    std::string sysop_;
    std::string outbound_;
    uint16_t port_ = 0;
};

// What a node's line for another says: the password it gives and expects, and
// binkd's node options ("-bw 200k").
struct BinkdLink {
    const BinkdNode* from = nullptr;
    std::string address;
    const BinkdNode* to = nullptr;  // null: deadPort, where nothing listens
    uint16_t deadPort = 0;
    std::string password;
    std::string options;
};

// Several nodes, their links and every binkd process started for them.
class BinkdSite {
  public:
    explicit BinkdSite(std::string dir);  // ending in "/"
    ~BinkdSite();
    BinkdSite(const BinkdSite&) = delete;
    BinkdSite& operator=(const BinkdSite&) = delete;

    // A node in dir + name; the address is a zone 2 node ("2:5020/1").
    BinkdNode& add(const std::string& name, const std::string& address, const std::string& sysop,
                   const std::string& outbound = "out");
    // from lists to under to's address with password and options.
    void link(const BinkdNode& from, const BinkdNode& to, const std::string& password,
              const std::string& options = "");
    // from lists address at a port of 127.0.0.1 that is held bound and never listens:
    // a call there is refused.
    void linkNowhere(const BinkdNode& from, const std::string& address);
    // The next runs of from give password in its line for to instead.
    void changePassword(const BinkdNode& from, const BinkdNode& to, const std::string& password);

    // Starts node as a server (binkd -s) and waits until it listens; false (with the
    // reason in failure()) when it does not.
    bool serve(BinkdNode& node);
    // Calls address once (binkd -p -P address) and waits for the call to end; the
    // exit status, or -1.
    int poll(const BinkdNode& node, const std::string& address);
    // The same call, running on; the process is the site's, stopped with it.
    BinkdProcess& startPoll(const BinkdNode& node, const std::string& address);
    // Stops every server the site started once it has seen each of its sessions end
    // (a session's process that the stop reaches writes its own last lines), letting each
    // close its log.
    void stopServers();
    // Stops node's server now, in the middle of whatever sessions it holds.
    void stopServer(const BinkdNode& node);

    // Waits until node's log holds text.
    bool waitForLog(const BinkdNode& node, const std::string& text) const;
    const std::string& failure() const { return failure_; }

  private:
    void writeConfig(const BinkdNode& node) const;
    std::string dir_;
    std::vector<std::unique_ptr<BinkdNode>> nodes_;
    std::vector<BinkdLink> links_;
    std::vector<int> nowhere_;  // the bound sockets behind linkNowhere
    struct Server {
        const BinkdNode* node;
        std::unique_ptr<BinkdProcess> process;
    };
    std::vector<Server> servers_;
    std::vector<std::unique_ptr<BinkdProcess>> calls_;
    std::string failure_;
};

// A type 2+ packet with one netmail from from to to (zone 2 addresses "2:5020/1"),
// as a tosser leaves it in the outbound; binkd sends it under a name of its own.
std::string netmailPacket(const std::string& from, const std::string& to, const std::string& text);

}  // namespace binkdpeer
