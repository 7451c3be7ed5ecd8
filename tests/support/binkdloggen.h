#pragma once
// A generated binkd log for the tests and the benchmarks, in the lines binkd writes: a
// daemon that forks a process for every call and every accepted connection, several
// sessions at once with their lines interleaved, polls, file transfers both ways, bad
// passwords, refused connections, sessions killed mid-transfer (no "done" line), restarts
// of the daemon, and days that run on across months and years.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace loggen {

struct BinkdLog {
    int64_t bytes = 0;
    int sessions = 0;  // calls the analysis must find: every session and failed connection
    bool ok = false;
};

namespace binkd {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

class Clock {
  public:
    Clock(int month, int day) : month_(month), day_(day) {}
    void advance(int seconds) {
        second_ += seconds;
        while (second_ >= 86400) {
            second_ -= 86400;
            if (++day_ > kMonthDays[month_ - 1]) {
                day_ = 1;
                month_ = month_ % 12 + 1;
            }
        }
    }
    // "02 Jan 15:41:04"
    std::string stamp() const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d %s %02d:%02d:%02d", day_, kMonthNames[month_ - 1],
                      second_ / 3600, second_ / 60 % 60, second_ % 60);
        return buf;
    }

  private:
    int month_, day_;
    int second_ = 8 * 3600;
};

struct Line {
    char mark;
    std::string text;
    bool daemon = false;  // written by the daemon (its own tag)
};

struct Session {
    unsigned pid;
    std::deque<Line> lines;
    bool started = false;  // its first line is written: it is a call of the log
};

inline std::string node(std::mt19937& r) {
    return "2:" + std::to_string(5000 + r() % 50) + "/" + std::to_string(1 + r() % 300) +
           "@fidonet";
}

inline Session makeSession(std::mt19937& r, unsigned pid) {
    Session s{pid, {}};
    const bool outgoing = r() % 2 == 0;
    const std::string remote = node(r);
    const std::string sysop =
        std::string(r() % 2 ? "Hans " : "Ulrike ") + (r() % 2 ? "Meier" : "Schmidt");
    auto add = [&](char mark, std::string text) { s.lines.push_back({mark, std::move(text)}); };
    if (outgoing) {
        add('+', "call to " + remote);
        add(' ', "trying 127.0.0.1 [127.0.0.1]:24554...");
        if (r() % 10 == 0) {
            add('?', "connection to " + remote + " failed: Connection refused");
            s.lines.push_back({' ', "rc(" + std::to_string(pid) + ")=0", true});
            return s;
        }
        add(' ', "connected");
        add('+', "outgoing session with 127.0.0.1:24554");
    } else {
        s.lines.push_back(
            {'-', "incoming from 127.0.0.1 (" + std::to_string(40000 + r() % 20000) + ")", true});
        add('+', "incoming session with 127.0.0.1");
    }
    add('-', "SYS The System of " + sysop);
    if (r() % 8 != 0) add('-', "ZYZ " + sysop);
    add('-', "LOC Somewhere");
    add('-', "TIME Sat,  2 Jan 2027 19:50:12 +0000");
    add('-', "VER binkd/1.1a-115/Linux binkp/1.1");
    const int akas = 1 + static_cast<int>(r() % 3);
    for (int i = 0; i < akas; ++i)
        add('+', "addr: " + (i == 0 ? remote : node(r)));
    add('+', "Remote supports EXTCMD mode");
    const bool badPassword = r() % 15 == 0;
    if (badPassword) {
        add('?', "rerror: Bad password");
        add('+', std::string("done (") + (outgoing ? "to " : "from ") + remote +
                     ", failed, S/R: 0/0 (0/0 bytes))");
    } else {
        add('+', "pwd protected session (MD5)");
        int sent = 0, rcvd = 0;
        int64_t bytesSent = 0, bytesRcvd = 0;
        const int files = static_cast<int>(r() % 5);
        for (int i = 0; i < files; ++i) {
            const int64_t size = 100 + r() % 200000;
            const std::string name = std::to_string(r() % 100000000) + ".pkt";
            if (r() % 2) {
                add('+', "sending /var/spool/ftn/out/" + name + " as " + name + " (" +
                             std::to_string(size) + ")");
                add('+', "sent: /var/spool/ftn/out/" + name + " (" + std::to_string(size) +
                             ", 1000.00 CPS, " + remote + ")");
                ++sent;
                bytesSent += size;
            } else {
                add('-', "receiving " + name + " (" + std::to_string(size) + " byte(s), off 0)");
                add('+', "rcvd: " + name + " (" + std::to_string(size) + ", 1000.00 CPS, " +
                             remote + ")");
                ++rcvd;
                bytesRcvd += size;
            }
        }
        if (r() % 20 == 0) {  // killed: the daemon tells only of the signal
            s.lines.push_back(
                {'+', "process " + std::to_string(pid) + " exited by signal 9", true});
            return s;
        }
        add('+', std::string("done (") + (outgoing ? "to " : "from ") + remote +
                     ", OK, S/R: " + std::to_string(sent) + "/" + std::to_string(rcvd) + " (" +
                     std::to_string(bytesSent) + "/" + std::to_string(bytesRcvd) + " bytes))");
    }
    add(' ', "session closed, quitting...");
    s.lines.push_back({' ', "rc(" + std::to_string(pid) + ")=0", true});
    return s;
}

}  // namespace binkd

// Writes about target bytes of binkd log to path, its first line on day/month, the clock
// going on by up to secondsPerStep between lines. Each call of the log is counted in
// sessions.
inline BinkdLog GenerateBinkd(const std::string& path, int64_t target, uint32_t seed = 7,
                              int month = 1, int day = 1, int secondsPerStep = 20) {
    BinkdLog log;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return log;
    std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
    std::mt19937 r(seed);
    binkd::Clock clock(month, day);
    unsigned daemon = 1000 + r() % 1000;
    unsigned nextPid = daemon + 1;
    std::vector<binkd::Session> active;
    auto write = [&](char mark, unsigned pid, const std::string& text) {
        const int n =
            std::fprintf(out, "%c %s [%u] %s\n", mark, clock.stamp().c_str(), pid, text.c_str());
        if (n > 0) log.bytes += n;
    };
    auto begin = [&] {
        std::fputc('\n', out);
        ++log.bytes;
        write(' ', daemon, "BEGIN, binkd/1.1a-115/Linux -D /etc/binkd/binkd.conf");
        write(' ', daemon, "servmgr started");
    };
    begin();
    while (log.bytes < target || !active.empty()) {
        clock.advance(static_cast<int>(r() % static_cast<unsigned>(secondsPerStep)));
        const bool room = log.bytes < target && active.size() < 6;
        if (room && (active.empty() || r() % 4 == 0)) {
            active.push_back(binkd::makeSession(r, nextPid++));
            if (nextPid > 4000000) nextPid = 300;
        } else if (!active.empty() && r() % 500 == 0 && log.bytes < target) {
            // A restart: the killed sessions end where they stand.
            write('+', daemon, "got signal, exiting");
            active.clear();
            daemon = nextPid++;
            begin();
            continue;
        }
        if (active.empty()) {
            if (r() % 3 == 0) write('-', daemon, "servmgr listen on *:24554");
            continue;
        }
        const size_t pick = r() % active.size();
        binkd::Session& s = active[pick];
        const binkd::Line line = s.lines.front();
        s.lines.pop_front();
        write(line.mark, line.daemon ? daemon : s.pid, line.text);
        if (!line.daemon && !s.started) {
            s.started = true;
            ++log.sessions;
        }
        if (s.lines.empty()) active.erase(active.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    log.ok = std::fclose(out) == 0;
    return log;
}

}  // namespace loggen
