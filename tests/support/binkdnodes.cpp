/*
 * Runs real binkd programs against each other on the loopback address. A site owns the nodes, the
 * links between them and the processes; the links become a binkd.cfg each time a server or a poll
 * is started, so a node has to be served before others can reach its port. Each process leads its
 * own group, which lets a signal reach the sessions it forked. Progress is followed by reading the
 * nodes' logs again and again until a text appears or time runs out.
 */
#include "support/binkdnodes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

extern char** environ;

namespace binkdpeer {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kPollStep = std::chrono::milliseconds(10);

// A socket bound to a port of 127.0.0.1 the system picked; -1 when none could be had.
int boundSocket(uint16_t& port) {
    // Close-on-exec keeps the descriptor out of the spawned binkd processes, which would otherwise
    // hold the port after it is closed here.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    // The port in the address is still 0, which asks the system to choose one; getsockname then
    // tells which.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// A port that was free a moment ago; the server that takes it says when it was not.
uint16_t freePort() {
    uint16_t port = 0;
    const int fd = boundSocket(port);
    if (fd >= 0) ::close(fd);
    return port;
}

struct ZoneNetNode {
    int zone = 0, net = 0, node = 0;
};
ZoneNetNode parseAddress(const std::string& text) {
    ZoneNetNode a;
    // Parts that cannot be read stay 0, and whatever follows the node number is ignored:
    // "2:5020/2@fidonet" gives 2, 5020 and 2.
    std::sscanf(text.c_str(), "%d:%d/%d", &a.zone, &a.net, &a.node);
    return a;
}

// Low byte first, whatever the machine's own order: 2027 is 0x07EB and becomes EB 07. Bits above
// the sixteenth are dropped.
void putWord(std::string& out, int value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// Whether the server manager whose log this is has seen the process of every session it
// started end: "[655] incoming session with ..." and its own "rc(655)=0".
bool sessionsEnded(const std::string& log) {
    // An rc line for a process not in the set removes nothing, so outgoing calls do no harm. A log
    // without incoming sessions counts as ended.
    std::set<std::string> running;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t tag = line.find(" [");
        const size_t text = line.find("] ", tag);
        if (tag == std::string::npos || text == std::string::npos) continue;
        if (line.compare(text + 2, 22, "incoming session with ") == 0)
            running.insert(line.substr(tag + 2, text - tag - 2));
        else if (line.compare(text + 2, 3, "rc(") == 0)
            running.erase(line.substr(text + 5, line.find(')', text) - text - 5));
    }
    return running.empty();
}

}  // namespace

// The condition is tested before the clock, so it is tried at least once and a success during the
// last pause still counts. A slow condition is not interrupted and can overrun the timeout.
bool waitUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

std::string outboundBaseName(const std::string& address) {
    const ZoneNetNode a = parseAddress(address);
    char name[16];
    // The zone is left out: 2:5020/2 gives "139c0002", as 5020 is 0x139c.
    std::snprintf(name, sizeof name, "%04x%04x", a.net, a.node);
    return name;
}

std::string binkdProgram() {
    const char* path = std::getenv("PATH");
    // Being last in the list, /usr/sbin is used only when no directory of PATH has the program.
    std::string dirs = path != nullptr ? path : "";
    // Debian installs it in /usr/sbin, which a user's PATH may leave out.
    dirs += ":/usr/sbin";
    std::istringstream list(dirs);
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty() && ::access((dir + "/binkd").c_str(), X_OK) == 0) return dir + "/binkd";
    return "";
}

BinkdProcess::BinkdProcess(const std::string& dir, const std::vector<std::string>& args) {
    const std::string program = binkdProgram();
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, which must neither change nor go away before
    // the spawn.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions run in this order in the child: the directory changes first, so console.txt
    // lands in the node's directory, while the test's own working directory stays as it is.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "console.txt",
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // This has to follow the opening of console.txt, or errors would go to the old output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that the sessions it forks end with it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means the child's own pid, so pid_ also names the group that signalGroup addresses.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // pid_ is set only after a successful spawn, so a missing program or a failed spawn leaves it
    // as it was.
    if (!program.empty() &&
        ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0)
        pid_ = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

BinkdProcess::~BinkdProcess() {
    kill();
}

void BinkdProcess::signalGroup(int signal) const {
    // A negative number addresses the whole group. Without the test, a pid of 0 would signal the
    // test program's own group.
    if (pid_ > 0) ::kill(-pid_, signal);
}

// Gives the exit code; -1 stands for not running, timed out, lost, or ended by a signal. A process
// that runs into the timeout is killed with its group.
int BinkdProcess::wait(std::chrono::seconds timeout) {
    if (!running()) return -1;
    int status = 0;
    bool lost = false;
    const bool ended = waitUntil(
        [&] {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            // An interrupted call is tried again at the next step; another error means there is no
            // child left to wait for.
            lost = done < 0 && errno != EINTR;
            return done == pid_ || lost;
        },
        timeout);
    if (!ended || lost) {
        kill();
        return -1;
    }
    // Once collected, the pid must not be waited for again; kill() relies on this flag.
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BinkdProcess::stop() {
    if (!running()) return;
    signalGroup(SIGTERM);
    // This waits for the group's leader alone, which is why the kill below is needed even after a
    // clean exit.
    wait(std::chrono::seconds(10));
    kill();  // sessions that outlived it
}

void BinkdProcess::kill() {
    if (!started()) return;
    // The group is signalled even when its leader has been collected, since forked sessions may
    // still be running in it.
    signalGroup(SIGKILL);
    if (reaped_) return;
    int status = 0;
    // Waiting again after an interruption makes sure no zombie is left behind.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

BinkdNode::BinkdNode(std::string dir, std::string address, std::string sysop, std::string outbound)
    : dir_(std::move(dir)),
      address_(std::move(address)),
      sysop_(std::move(sysop)),
      outbound_(std::move(outbound)) {
    // Names are appended to dir_ directly, so it must end in a slash, as add() makes it.
    for (const std::string& sub :
         {outbound_, std::string("in"), std::string("inb"), std::string("files")})
        fs::create_directories(dir_ + sub);
}

std::string BinkdNode::log() const {
    return TempDir::read(dir_ + "binkd.log");
}

std::string BinkdNode::write(const std::string& name, const std::string& content) const {
    const std::string full = dir_ + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(full, std::ios::binary) << content;
    return full;
}

BinkdSite::BinkdSite(std::string dir) : dir_(std::move(dir)) {}

// Calls end first, then the servers they talk to. The reserved ports are released last, so that no
// other program can take one while a process might still dial it.
BinkdSite::~BinkdSite() {
    calls_.clear();
    for (const Server& server : servers_)
        server.process->stop();
    for (const int fd : nowhere_)
        ::close(fd);
}

BinkdNode& BinkdSite::add(const std::string& name, const std::string& address,
                          const std::string& sysop, const std::string& outbound) {
    // Each node is allocated on its own because links and servers keep pointers to it, which must
    // hold while the vector grows.
    nodes_.push_back(std::make_unique<BinkdNode>(dir_ + name + "/", address, sysop, outbound));
    return *nodes_.back();
}

void BinkdSite::link(const BinkdNode& from, const BinkdNode& to, const std::string& password,
                     const std::string& options) {
    // The 0 is never used as a port: with a target node given, its current port is looked up when
    // the configuration is written. Linking may therefore come before serving.
    links_.push_back({&from, to.address(), &to, 0, password, options});
}

void BinkdSite::linkNowhere(const BinkdNode& from, const std::string& address) {
    uint16_t port = 0;
    const int fd = boundSocket(port);
    // The socket stays bound but never listens, so a call to this port is refused and no other
    // program can be given it.
    if (fd >= 0) nowhere_.push_back(fd);
    links_.push_back({&from, address, nullptr, port, "nowhere", ""});
}

void BinkdSite::changePassword(const BinkdNode& from, const BinkdNode& to,
                               const std::string& password) {
    // Only this direction changes, so the two sides can be made to disagree. It reaches the disk
    // with the next writeConfig for the node.
    for (BinkdLink& l : links_)
        if (l.from == &from && l.to == &to) l.password = password;
}

void BinkdSite::writeConfig(const BinkdNode& node) const {
    std::ofstream cfg(node.dir() + "binkd.cfg");
    // Debian's log level; every name is relative to the node's directory.
    cfg << "log binkd.log\nloglevel 4\nconlog 0\n"
        << "domain fidonet " << node.outbound_ << " 2\n"
        << "address " << node.address() << "@fidonet\n"
        << "sysname \"Node " << node.address() << "\"\n"
        << "sysop \"" << node.sysop() << "\"\n"
        << "location \"127.0.0.1\"\nnodeinfo 115200,TCP,BINKP\n"
        << "inbound in\ninbound-nonsecure inb\n"
        << "listen 127.0.0.1:" << node.port() << "\n";
    for (const BinkdLink& l : links_) {
        // Links are matched by the node's identity, not its address; a link between two nodes
        // needs an entry from each side to appear in both configurations.
        if (l.from != &node) continue;
        cfg << "node " << l.address << "@fidonet ";
        if (!l.options.empty()) cfg << l.options << " ";
        cfg << "127.0.0.1:" << (l.to != nullptr ? l.to->port() : l.deadPort) << " " << l.password
            << "\n";
    }
}

bool BinkdSite::serve(BinkdNode& node) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        node.port_ = freePort();
        writeConfig(node);
        // The log may hold lines of earlier attempts or runs; searching from its present length
        // keeps an old message from deciding this one.
        const size_t logged = node.log().size();
        auto server =
            std::make_unique<BinkdProcess>(node.dir(), std::vector<std::string>{"-s", "binkd.cfg"});
        if (!server->started()) {
            failure_ = "binkd could not be started";
            return false;
        }
        const std::string listening = "listen on 127.0.0.1:" + std::to_string(node.port());
        bool listens = false;
        // Another program may have taken the port meanwhile: then another one.
        waitUntil([&] {
            // Either message ends the wait: listening means success, a bind error means trying the
            // next port without sitting out the timeout.
            const std::string log = node.log();
            listens = log.find(listening, logged) != std::string::npos;
            return listens || log.find("bind(): ", logged) != std::string::npos;
        });
        if (listens) {
            servers_.push_back({&node, std::move(server)});
            return true;
        }
        // The failed server has to be gone before the next attempt rewrites its configuration. The
        // reason is kept for the case that all five attempts fail.
        server->kill();
        failure_ = "binkd in " + node.dir() + " did not listen:\n" + node.log().substr(logged) +
                   TempDir::read(node.dir() + "console.txt");
    }
    return false;
}

int BinkdSite::poll(const BinkdNode& node, const std::string& address) {
    return startPoll(node, address).wait();
}

BinkdProcess& BinkdSite::startPoll(const BinkdNode& node, const std::string& address) {
    // Written anew for each poll, so that ports given out and passwords changed since the last
    // start are in it.
    writeConfig(node);
    calls_.push_back(std::make_unique<BinkdProcess>(
        node.dir(), std::vector<std::string>{"-p", "-P", address, "binkd.cfg"}));
    return *calls_.back();
}

void BinkdSite::stopServers() {
    for (const Server& server : servers_) {
        if (!server.process->running()) continue;
        // Stopping signals the forked sessions as well, so they are first given time to finish.
        // The result is ignored: after the timeout the server is stopped regardless.
        waitUntil([&] { return sessionsEnded(server.node->log()); });
        server.process->stop();
    }
}

void BinkdSite::stopServer(const BinkdNode& node) {
    // Unlike stopServers, this does not wait for sessions, so those still running are signalled
    // along with the server.
    for (const Server& server : servers_)
        if (server.node == &node) server.process->stop();
}

bool BinkdSite::waitForLog(const BinkdNode& node, const std::string& text) const {
    // The whole log is searched, so a text written before this call satisfies it at once.
    return waitUntil([&] { return node.log().find(text) != std::string::npos; });
}

// Builds a type 2+ packet with a single message. The fields up to "One packed message" must add up
// to the 58 bytes of the header, because a reader finds them and the first message by position.
std::string netmailPacket(const std::string& from, const std::string& to, const std::string& text) {
    const ZoneNetNode f = parseAddress(from), t = parseAddress(to);
    std::string p;
    putWord(p, f.node);
    putWord(p, t.node);
    for (const int v : {2027, 0, 2, 12, 0, 0, 0, 2})  // date (month from 0), baud, version
        putWord(p, v);
    putWord(p, f.net);
    putWord(p, t.net);
    p += std::string(2, '\0');  // product code and revision
    p += std::string(8, '\0');  // no password
    putWord(p, f.zone);
    putWord(p, t.zone);
    putWord(p, 0);       // aux net
    // Written low byte first, this gives 00 01, while the capability word itself gives 01 00;
    // readers compare the two to recognise the format.
    putWord(p, 0x0100);  // capability word, byte-swapped copy
    p += std::string(2, '\0');
    putWord(p, 0x0001);  // capability word: type 2+
    putWord(p, f.zone);
    putWord(p, t.zone);
    putWord(p, 0);  // points
    putWord(p, 0);
    p += std::string(4, '\0');
    // One packed message.
    putWord(p, 2);
    for (const int v : {f.node, t.node, f.net, t.net, 0, 0})
        putWord(p, v);
    // The date is 19 characters and its terminator makes the fixed 20 bytes. The zero bytes are
    // added as characters because appending a literal stops at its end mark.
    p += std::string("02 Jan 27  12:00:00") + '\0';
    p += std::string("Sysop") + '\0' + "Sysop" + '\0' + "Hello" + '\0';
    // The message header holds only nets and nodes, so this line carries the zones, with the
    // destination before the origin.
    p += "\x01INTL " + std::to_string(t.zone) + ":" + std::to_string(t.net) + "/" +
         std::to_string(t.node) + " " + std::to_string(f.zone) + ":" + std::to_string(f.net) + "/" +
         std::to_string(f.node) + "\r" + text + "\r" + '\0';
    // A zero word where the next message would begin ends the packet.
    putWord(p, 0);
    return p;
}

}  // namespace binkdpeer
