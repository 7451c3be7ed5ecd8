/*
 * Writes made-up mailer and BBS logs by simulating a clock and drawing every choice from a seeded
 * random generator. Generate opens one Writer per file and hands it to mcmLog or raLog, which add
 * calls until the file reaches its share of the bytes. The Writer owns the file, the clock and the
 * byte count; time passes only through advance(), so lines written between two calls of it carry
 * the same second. Adding or removing one random draw changes everything drawn after it for that
 * node.
 */
#pragma once
// Generated site logs for the tests and the benchmarks: for every node a McMail log and a
// RemoteAccess log, the McMail log in the time-only form on odd nodes and the dated form on
// even nodes, the RA log in the separator style on odd nodes and the dated style on even
// nodes. Mail sessions in and out, hand-overs to the BBS, failed calls, mailer restarts,
// midnights and the chatter between calls, with lines of all flags. Two shapes: sessions of
// a few files and BBS visits of a dozen actions (about 800 bytes a call), or the short calls
// of a mailer that polls its hubs all day and of quick BBS visits (half of that).

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace loggen {

// ShortCalls leaves out the handshake and modem reset lines, makes transfers rare, turns most of
// mcmLog's default sessions into outgoing calls and cuts a BBS visit to one to three actions.
enum class Shape {
    Standard,
    ShortCalls,
};

// The two lists run in parallel: entry n - 1 of each belongs to node n. bytes is the total over
// both, line ends included.
struct Site {
    std::vector<std::string> mcm;  // index 0 is node 1
    std::vector<std::string> ra;
    int64_t bytes = 0;
};

namespace detail {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts with Thursday because day 0, 1 Jan 1970, was one; the index is the day number modulo 7.
constexpr const char* kWeekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
constexpr const char* kFirst[] = {"Hans",  "Peter",  "Ulrike",   "Juergen", "Klaus",  "Monika",
                                  "Frank", "Sabine", "Wolfgang", "Thomas",  "Andrea", "Michael"};
constexpr const char* kLast[] = {"Mustermann", "Schmidt", "Meier",  "Schneider", "Fischer",
                                 "Weber",      "Wagner",  "Becker", "Hoffmann",  "Koch"};

// Days since 1 Jan 1970 to the civil date.
inline void civil(int64_t days, int& y, int& m, int& d) {
    // Counts from 1 March of year 0 instead, which puts the leap day at the end of a year. Day
    // 10024 becomes 729492.
    days += 719468;
    // An era is 400 years or 146097 days; the correction makes the division round down for
    // negative days too. 729492 gives era 4 and leaves day 145104 of it.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The year of the era, 0 to 399, with the leap days taken out before dividing by 365: (145104
    // - 99 + 3 - 0) / 365 is 397.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // The day of the year counted from 1 March, here 145104 - 145001 = 103.
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March as 0: (5 * 103 + 2) / 153 is 3, which is June, and the day is 103
    // - 92 + 1 = 12.
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year. The example ends as 397 + 1600 = 1997.
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

class Writer {
  public:
    Writer(const std::string& path, bool dated, int node)
        : out_(std::fopen(path.c_str(), "wb")), dated_(dated), node_(node) {
        // Set before the first write, as setvbuf requires. With a buffer of 1 MB the end of a log
        // may reach the file only when the Writer is destroyed, so nobody should read it earlier.
        if (out_ != nullptr) std::setvbuf(out_, nullptr, _IOFBF, 1 << 20);
    }
    ~Writer() {
        if (out_ != nullptr) std::fclose(out_);
    }
    // A copy would close the same file a second time.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // To be asked before the first line: raw() passes out_ to fwrite without looking at it.
    bool ok() const { return out_ != nullptr; }
    int64_t bytes() const { return bytes_; }

    // Time stamp of the current second: "HH:MM:SS" or "DD Mon HH:MM:SS".
    void stamp(char* buf, size_t size) const {
        int y, m, d;
        civil(day_, y, m, d);
        // Below 86400 at all times, so the hour stays within 0 to 23: 45296 prints as 12:34:56.
        const int s = second_;
        if (dated_) {
            std::snprintf(buf, size, "%02d %s %02d:%02d:%02d", d, kMonths[m - 1], s / 3600,
                          s / 60 % 60, s % 60);
        } else {
            std::snprintf(buf, size, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        }
    }
    void raw(const std::string& text) {
        // The file is open in binary mode, so the "\r\n" goes out unchanged and the count below is
        // the true file size.
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fwrite("\r\n", 1, 2, out_);
        bytes_ += static_cast<int64_t>(text.size()) + 2;
    }
    // Gives "+ 01:00:00  Hang up the line" on a time-only node, with two spaces before the text.
    void line(char flag, const std::string& text) {
        char ts[32];
        stamp(ts, sizeof ts);
        std::string l;
        l.reserve(96);
        l += flag;
        l += ' ';
        l += ts;
        l += "  ";
        l += text;
        raw(l);
    }
    // Moves the clock on; true when a new day began.
    bool advance(int seconds) {
        // Carries over one midnight at most, so a step must not exceed a day; the longest one used
        // here is 1919 seconds. From 86390, a step of 20 leads to second 10 of the next day.
        second_ += seconds;
        if (second_ < 86400) return false;
        second_ -= 86400;
        ++day_;
        return true;
    }
    int64_t day() const { return day_; }
    int second() const { return second_; }
    int node() const { return node_; }
    bool dated() const { return dated_; }

  private:
    std::FILE* out_;
    bool dated_;
    int node_;
    int64_t bytes_ = 0;
    int64_t day_ = 10024;  // 12 Jun 1997
    int second_ = 3600;
};

// The divisors are the lengths of the two name tables and have to change with them.
inline std::string person(std::mt19937& r) {
    return std::string(kFirst[r() % 12]) + " " + kLast[r() % 10];
}

inline std::string address(std::mt19937& r) {
    return "2:" + std::to_string(240 + r() % 60) + "/" + std::to_string(r() % 900 + 1);
}

inline std::string dateText(int64_t day, bool fullYear) {
    int y, m, d;
    civil(day, y, m, d);
    char buf[32];
    // The star takes the width from the arguments: day 10024 gives "12 Jun 1997" or "12 Jun 97",
    // and 2005 in the short form keeps its zero as "05".
    std::snprintf(buf, sizeof buf, "%02d %s %0*d", d, kMonths[m - 1], fullYear ? 4 : 2,
                  fullYear ? y : y % 100);
    return buf;
}

inline void transfers(Writer& w, std::mt19937& r, bool send, int files) {
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%08X.%s", static_cast<unsigned>(r()),
                      send ? "PKT" : "MO1");
        const unsigned size = 1000 + r() % 90000;
        w.line(':', std::string(send ? "Sending " : "Receiving ") + name + " (" +
                        std::to_string(size) + " bytes) via ZedZap");
        w.advance(1 + static_cast<int>(r() % 20));
        // The rates are drawn from 1500 to 3499, not worked out from size and clock, and this line
        // and the next each draw their own.
        w.line('#', "CPS: " + std::to_string(1500 + r() % 2000) + " (" + std::to_string(size) +
                        " bytes), 0 errors, CRC-32");
        w.line('+', std::string(name) + (send ? " transmit successful" : " receive successful") +
                        ", " + std::to_string(1500 + r() % 2000) + " cps");
    }
}

// Has three ways to end: no carrier for one call in ten, a hand-over to the BBS for one in five of
// the incoming calls that connect, or a completed session. Person and address are drawn once, so
// all lines of a call agree on them.
inline void mailSession(Writer& w, std::mt19937& r, bool outgoing, Shape shape) {
    const std::string who = person(r);
    const std::string addr = address(r);
    if (outgoing) {
        w.line('+', "Calling " + addr + " (Point of " + who +
                        "), Cost: " + std::to_string(r() % 40) + " Pf");
        w.line('~', "Serial: ATDT0" + std::to_string(100000 + r() % 899999));
    } else {
        w.line('~', "Serial: RING");
        w.line('~', "Serial: ATA");
    }
    w.advance(10 + static_cast<int>(r() % 25));
    // Such a call ends before any CONNECT, remote address or sysop line is written.
    if (r() % 10 == 0) {
        w.line('~', "Serial: NO CARRIER");
        w.line('+', "Hang up the line");
        return;
    }
    // Short calls: no chatter around the session, and mostly nothing to send.
    const bool brief = shape == Shape::ShortCalls;
    w.line('+', "Serial: CONNECT 33600/ARQ/V34/LAPM/V42BIS");
    if (!brief) w.line(' ', "EMSI handshake started, offering ZAP ZMO HYD");
    w.advance(2);
    w.line('+', "Remote Aka: " + addr + "@fidonet " + addr + ".1@fidonet");
    w.line('+', "Sysop " + who);
    w.line(':', "System: " + std::string(kLast[r() % 10]) + "'s Box, " + "Location: Germany");
    w.line(':', "Mailer: McMail 1.0 / EMSI, protected session");
    // An outgoing call stops at the first operand and makes no draw here.
    const bool bbs = !outgoing && r() % 5 == 0;
    if (bbs) {
        // The mailer exits at this point, so neither a completed session nor a hang-up follows.
        w.line('+', "Human caller detected, Exit with errorlevel 10 to BBS");
        return;
    }
    if (brief) {
        // Of ten brief sessions, on average one sends a file, one receives a file and eight
        // transfer nothing.
        const unsigned pick = r() % 10;
        if (pick == 0) transfers(w, r, true, 1);
        if (pick == 1) transfers(w, r, false, 1);
    } else {
        transfers(w, r, true, 1 + static_cast<int>(r() % 3));
        if (r() % 2 == 0) transfers(w, r, false, 1 + static_cast<int>(r() % 3));
    }
    w.advance(1 + static_cast<int>(r() % 5));
    // The time online is drawn as well, 20 to 319 seconds, and does not follow from the stamps.
    w.line(':', "Session complete, " + std::to_string(20 + r() % 300) + " seconds online");
    w.line('+', "Hang up the line");
    if (!brief) w.line(' ', "Modem reset, waiting for calls");
}

inline void mcmLog(Writer& w, std::mt19937& r, int64_t target, Shape shape) {
    bool start = true;
    // Checked only between rounds, so a log runs past the target by up to one round's lines.
    while (w.bytes() < target) {
        // The advance comes first so that it happens in every round, by 60 to 959 seconds. The
        // start-up line follows a midnight, one round in 400 otherwise, and the first round in any
        // case.
        if (w.advance(60 + static_cast<int>(r() % 900)) || r() % 400 == 0 || start) {
            start = false;
            w.line('+', "McMail 1.0 node " + std::to_string(w.node()) + " coming up (" +
                            dateText(w.day(), true) + ")");
        }
        // Of eight equal picks, two are chatter, two are outgoing calls and four take the default.
        // That makes half of all rounds incoming in the Standard shape; with ShortCalls five in
        // eight are outgoing and one in eight incoming.
        switch (r() % 8) {
            case 0:
                w.line('!', "Event 3 started: mail hour, crash mail only");
                break;
            case 1:
                w.line(' ', "Idle, 0 mail packets waiting");
                break;
            case 2:
            case 3:
                mailSession(w, r, true, shape);
                break;
            default:
                // The short calls are mostly the mailer's own polls.
                mailSession(w, r, shape == Shape::ShortCalls && r() % 4 != 0, shape);
                break;
        }
    }
}

inline void raLog(Writer& w, std::mt19937& r, int64_t target, Shape shape) {
    // Dated nodes carry a node tag between stamp and text, as in "+ 12 Jun 01:02:03 RA02 text",
    // which Writer::line cannot produce; the others go through it unchanged.
    auto sepLine = [&](char flag, const std::string& text) {
        if (!w.dated()) {
            w.line(flag, text);
            return;
        }
        char ts[32];
        w.stamp(ts, sizeof ts);
        char node[16];
        std::snprintf(node, sizeof node, " RA%02d ", w.node());
        w.raw(std::string(1, flag) + " " + ts + node + text);
    };
    // Time-only stamps do not tell the day, so these logs need a line that does; dated logs get
    // none.
    auto separator = [&] {
        if (w.dated()) return;
        int y, m, d;
        civil(w.day(), y, m, d);
        char buf[64];
        // Day 10024 is a multiple of 7 and gives "----------  Thu 12 Jun 97". The double modulo
        // keeps the index within the table for negative days too.
        std::snprintf(buf, sizeof buf, "----------  %s %s", kWeekdays[((w.day() % 7) + 7) % 7],
                      dateText(w.day(), false).c_str());
        w.raw(buf);
    };
    // Written before the first visit so that its lines already have a date above them.
    separator();
    while (w.bytes() < target) {
        if (w.advance(120 + static_cast<int>(r() % 1800))) separator();
        const std::string who = person(r);
        sepLine('+', who + " on-line at 33600 BPS");
        sepLine('+', who + " calling from Germany (" + std::to_string(r() % 900) + " calls)");
        sepLine(':', "Security level 100, " + std::to_string(r() % 90) + " minutes left");
        // One to three actions, or three to fourteen in the Standard shape.
        const int actions = shape == Shape::ShortCalls ? 1 + static_cast<int>(r() % 3)
                                                       : 3 + static_cast<int>(r() % 12);
        for (int i = 0; i < actions; ++i) {
            w.advance(5 + static_cast<int>(r() % 120));
            switch (r() % 4) {
                case 0:
                    sepLine('>', "Read messages in area " + std::to_string(r() % 40));
                    break;
                case 1:
                    sepLine(':', "Downloaded FILE" + std::to_string(r() % 999) + ".ZIP");
                    break;
                case 2:
                    sepLine(' ', "Display MENU" + std::to_string(r() % 9) + ".ANS");
                    break;
                default:
                    sepLine('>', "Wrote a message to " + person(r));
                    break;
            }
        }
        if (r() % 8 != 0) sepLine('+', "User off-line");  // else carrier lost: no off-line
    }
}

}  // namespace detail

// Writes nodes of about bytesPerNode bytes each (half McMail, half RA) into dir (ending
// in "/"): MCMAIL<n>.LOG and RA<n>.LOG.
inline Site Generate(const std::string& dir, int nodes, int64_t bytesPerNode, uint32_t seed = 7,
                     Shape shape = Shape::Standard) {
    Site site;
    for (int n = 1; n <= nodes; ++n) {
        // Seeded per node, so a node's logs do not depend on how many nodes are asked for. The RA
        // log carries on with the generator where the McMail log left it, so its content also
        // depends on that log's length.
        std::mt19937 random(seed + static_cast<uint32_t>(n));
        const std::string mcm = dir + "MCMAIL" + std::to_string(n) + ".LOG";
        const std::string ra = dir + "RA" + std::to_string(n) + ".LOG";
        {
            // The block ends the Writer, and so closes and flushes the file, before the next one
            // is opened.
            detail::Writer w(mcm, n % 2 == 0, n);
            // The caller sees a failure as a Site without files; logs already written stay in dir.
            if (!w.ok()) return {};
            detail::mcmLog(w, random, bytesPerNode / 2, shape);
            site.bytes += w.bytes();
        }
        {
            detail::Writer w(ra, n % 2 == 0, n);
            if (!w.ok()) return {};
            detail::raLog(w, random, bytesPerNode / 2, shape);
            site.bytes += w.bytes();
        }
        site.mcm.push_back(mcm);
        site.ra.push_back(ra);
    }
    return site;
}

}  // namespace loggen
