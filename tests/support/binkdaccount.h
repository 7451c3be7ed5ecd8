#pragma once
// binkd's own account of the sessions in its log, read as simply as it writes it: a
// session's tag, its first line, the remote's sysop and first address, and its
// "done" line; a "connection to ... failed" is a call that never became a session.
// A session begins at "call to" or "incoming session with" and holds every line of
// its tag, from the tag's first line to the next session of the same tag.
// What the log analysis must agree with, read without it.

#include <cstdint>
#include <string>
#include <vector>

namespace binkdpeer {

struct BinkdSession {
    std::string tag;     // the process id in brackets
    std::string start;   // "02 Jan 19:51:19": the tag's first line
    int64_t offset = 0;  // of that line in the log
    bool outgoing = false;
    std::string address;   // the remote's first address ("2:5020/2@fidonet"), or the one called
    std::string sysop;     // its ZYZ, if it sent one
    bool refused = false;  // a connection that failed: no session
    bool done = false;     // binkd wrote its "done" line (a killed side does not)
    bool ok = false;       // "OK" there, not "failed"
    int sentFiles = 0, receivedFiles = 0;
    int64_t sentBytes = 0, receivedBytes = 0;
    std::vector<std::string> lines;  // the tag's, from its first line on
};

// Every session and refused call of a log, in the order of their first lines.
std::vector<BinkdSession> binkdAccount(const std::string& log);

// Direction, address, sysop, result and figures in one line:
// "to 2:5020/2@fidonet \"Bob Sysop\" OK S/R 1/2 (1000/3080)".
std::string describe(const BinkdSession& s);

}  // namespace binkdpeer
