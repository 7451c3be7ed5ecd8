/*
 * Reads a binkd log once, line by line, and builds one record for each call or incoming session.
 * The tag in a line decides which record it joins, so sessions whose lines are interleaved stay
 * apart. A record opens at its call or incoming line, takes sysop, address and figures from later
 * lines of the tag, and closes at a failed connection or a done line. Lines that follow under the
 * same tag are still kept with it but no longer change its fields.
 */
#include "support/binkdaccount.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <sstream>

namespace binkdpeer {

namespace {

// "+ 02 Jan 19:51:19 [31174] text": marker, date and time, tag, text.
struct Line {
    std::string when, tag, text;
};
// The layout is fixed: the marker and a blank, 15 characters of date and time from index 2, then "
// [" at index 17. A line whose first " [" stands elsewhere, such as a blank line, is rejected and
// out stays untouched.
bool split(const std::string& line, Line& out) {
    const size_t open = line.find(" [");
    const size_t close = line.find("] ", open);
    if (line.size() < 18 || open != 17 || close == std::string::npos) return false;
    out.when = line.substr(2, 15);
    out.tag = line.substr(open + 2, close - open - 2);
    out.text = line.substr(close + 2);
    return true;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// "done (to 2:5020/2@fidonet, OK, S/R: 1/2 (1000/3080 bytes))"; a session dropped
// before it knew the remote writes "done (?, failed, S/R: ...".
void readDone(const std::string& text, BinkdSession& s) {
    // The caller has already matched "done (", so at least six characters precede the figures and
    // stepping back four below stays inside the text.
    const size_t figures = text.find(", S/R: ");
    if (figures == std::string::npos) return;
    // All four numbers must be read for the session to count as done; with fewer, describe reports
    // it as cut off.
    s.done = std::sscanf(text.c_str() + figures, ", S/R: %d/%d (%" SCNd64 "/%" SCNd64, &s.sentFiles,
                         &s.receivedFiles, &s.sentBytes, &s.receivedBytes) == 4;
    s.ok = text.compare(figures - 4, 4, ", OK") == 0;
}

}  // namespace

std::vector<BinkdSession> binkdAccount(const std::string& log) {
    std::vector<BinkdSession> sessions;
    std::map<std::string, size_t> open;          // tag -> its session, while it runs
    std::map<std::string, size_t> latest;        // tag -> its last session, for the lines after
    std::map<std::string, BinkdSession> before;  // a tag's lines before its session starts
    std::map<std::string, bool> addressed;       // the remote gave its address
    int64_t offset = 0;
    std::istringstream lines(log);
    // The offset grows in the loop header so that skipped lines count too; the 1 is the newline
    // getline removes.
    for (std::string text; std::getline(lines, text); offset += text.size() + 1) {
        Line l;
        if (!split(text, l)) continue;
        const bool call = startsWith(l.text, "call to ");
        if (call || startsWith(l.text, "incoming session with ")) {
            // Indexing creates an empty record when the tag had no earlier lines, and the empty
            // line list then tells that this line is the first.
            BinkdSession fresh = std::move(before[l.tag]);
            before.erase(l.tag);
            if (fresh.lines.empty()) {
                fresh.start = l.when;
                fresh.offset = offset;
            }
            fresh.tag = l.tag;
            fresh.outgoing = call;
            if (call) fresh.address = l.text.substr(8);
            // Indices are stored because push_back may move the sessions. A tag used again simply
            // points to its new session from here on.
            open[l.tag] = latest[l.tag] = sessions.size();
            addressed[l.tag] = false;
            sessions.push_back(std::move(fresh));
        } else if (latest.count(l.tag) == 0) {
            // Lines wait here until their tag starts a session; a tag that never does leaves no
            // record.
            BinkdSession& first = before[l.tag];
            if (first.lines.empty()) {
                first.start = l.when;
                first.offset = offset;
            }
            first.lines.push_back(text);
            continue;
        }
        BinkdSession& s = sessions[latest[l.tag]];
        s.lines.push_back(text);
        if (open.count(l.tag) == 0) continue;
        if (startsWith(l.text, "connection to ") && l.text.find(" failed") != l.text.npos) {
            s.refused = true;
            open.erase(l.tag);
        } else if (startsWith(l.text, "ZYZ ") && s.sysop.empty()) {
            s.sysop = l.text.substr(4);
        } else if (startsWith(l.text, "addr: ") && !addressed[l.tag]) {
            // "addr: 2:5020/1@fidonet (n/a or busy)"
            s.address = l.text.substr(6, l.text.find(' ', 6) - 6);
            // Only the first address counts. It replaces the one dialled, and later "addr: " lines
            // of the session are ignored.
            addressed[l.tag] = true;
        } else if (startsWith(l.text, "done (")) {
            readDone(l.text, s);
            open.erase(l.tag);
        }
    }
    return sessions;
}

// Refused is tested first because a refused call has no done line either and would otherwise read
// as cut off.
std::string describe(const BinkdSession& s) {
    std::ostringstream out;
    out << (s.outgoing ? "to " : "from ") << s.address << " \"" << s.sysop << "\""
        << (s.refused ? " refused"
            : !s.done ? " cut off"
            : s.ok    ? " OK"
                      : " failed")
        << " S/R " << s.sentFiles << "/" << s.receivedFiles << " (" << s.sentBytes << "/"
        << s.receivedBytes << ")";
    return out.str();
}

}  // namespace binkdpeer
