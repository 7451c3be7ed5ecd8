#include "demologs.h"

#include <vector>

#include "demotext.h"

namespace demosite {

// Any number other than 1 and 2 gets the third text, so the result is never empty.
std::string mailerLog(int line) {
    switch (line) {
        // Only the clock running backwards marks the new day: 23:40:00 is followed by 00:20:11,
        // which puts the last call on 22 Dec although no entry says so.
        case 1:  // time only, the date in the start-up line; a call after midnight
            // A session runs from "Calling" or "RING" to "Hang up the line". The times fit
            // together: CONNECT at 09:13:05 and completion at 09:13:19 make the 14 seconds online.
            // The last call lists two addresses in one "Remote Aka" entry.
            return crlf({
                "+ 08:00:01  McMail 1.0 node 1 coming up (21 Dec 2026)",
                "  08:00:02  Idle, 0 mail packets waiting",
                "+ 09:12:40  Calling 2:2448/2010 (Point of Heinz Weber), Cost: 12 Pf",
                "~ 09:12:41  Serial: ATDT0234567",
                "+ 09:13:05  Serial: CONNECT 33600/ARQ/V34/LAPM/V42BIS",
                "  09:13:06  EMSI handshake started, offering ZAP ZMO HYD",
                "+ 09:13:08  Remote Aka: 2:2448/2010@fidonet",
                "+ 09:13:08  Sysop Heinz Weber",
                ": 09:13:09  System: Weber's Box, Location: Bochum",
                ": 09:13:11  Sending 0017002D.PKT (4711 bytes) via ZedZap",
                "+ 09:13:14  0017002D.PKT transmit successful, 2400 cps",
                ": 09:13:19  Session complete, 14 seconds online",
                "+ 09:13:20  Hang up the line",
                "~ 14:30:02  Serial: RING",
                "~ 14:30:03  Serial: ATA",
                "+ 14:30:21  Serial: CONNECT 14400/ARQ/V32B",
                "+ 14:30:24  Remote Aka: 2:2448/2033@fidonet",
                "+ 14:30:24  Sysop Ulrike Meier",
                ": 14:30:30  Receiving 5FE1A2B3.MO1 (12034 bytes) via ZedZap",
                "+ 14:30:41  5FE1A2B3.MO1 receive successful, 1450 cps",
                "+ 14:30:50  Hang up the line",
                "  23:40:00  Idle, 0 mail packets waiting",
                "~ 00:20:11  Serial: RING",
                "~ 00:20:12  Serial: ATA",
                "+ 00:20:30  Serial: CONNECT 28800/ARQ/V34",
                "+ 00:20:33  Remote Aka: 2:2448/2000@fidonet 2:2448/2000.1@fidonet",
                "+ 00:20:33  Sysop Klaus Fischer",
                "+ 00:20:51  0A11FE02.TU2 receive successful, 3100 cps",
                "+ 00:20:58  Hang up the line",
            });
        // No entry holds a year, not even the start-up line, so a reader has to get it from
        // elsewhere.
        case 2:  // every line dated
            // The human caller's session has no "Hang up the line"; the exit to the BBS is its
            // last entry, and the next "RING" belongs to a new call on the following day.
            return crlf({
                "+ 21 Dec 07:59:58  McMail 1.0 node 2 coming up",
                "+ 21 Dec 10:02:11  Calling 2:240/5832 (Sabine Wagner), Cost: 28 Pf",
                "+ 21 Dec 10:02:40  Serial: CONNECT 19200/ARQ/ZyX",
                "+ 21 Dec 10:02:43  Remote Aka: 2:240/5832@fidonet",
                "+ 21 Dec 10:02:43  Sysop Sabine Wagner",
                "+ 21 Dec 10:03:02  00F0002A.PKT transmit successful, 1800 cps",
                "+ 21 Dec 10:03:10  Hang up the line",
                "~ 21 Dec 18:44:01  Serial: RING",
                "~ 21 Dec 18:44:02  Serial: ATA",
                "+ 21 Dec 18:44:20  Serial: CONNECT 2400/ARQ",
                "+ 21 Dec 18:44:24  Human caller detected, Exit with errorlevel 10 to BBS",
                "~ 22 Dec 06:10:03  Serial: RING",
                "~ 22 Dec 06:10:04  Serial: ATA",
                "+ 22 Dec 06:10:22  Serial: CONNECT 33600/ARQ/V34",
                "+ 22 Dec 06:10:25  Remote Aka: 2:2448/2010@fidonet",
                "+ 22 Dec 06:10:25  Sysop Heinz Weber",
                "+ 22 Dec 06:10:40  3C9D0A11.MO1 receive successful, 2900 cps",
                "+ 22 Dec 06:10:44  Hang up the line",
            });
        // The call at 12:30 is the open one: it connects and names its remote address, but neither
        // a hang-up nor an exit follows. The 08:41 call also lacks a hang-up, yet its errorlevel
        // exit ends it.
        default:  // a caller handed to the BBS, and a call still going on
            return crlf({
                "+ 08:00:00  McMail 1.0 node 3 coming up (22 Dec 2026)",
                "~ 08:41:15  Serial: RING",
                "~ 08:41:16  Serial: ATA",
                "+ 08:41:35  Serial: CONNECT 14400/ARQ/V32B",
                "+ 08:41:39  Human caller detected, Exit with errorlevel 10 to BBS",
                "+ 11:05:00  Calling 2:2448/2020 (Wolfgang Koch), Cost: 12 Pf",
                "+ 11:05:27  Serial: CONNECT 28800/ARQ/V34",
                "+ 11:05:30  Remote Aka: 2:2448/2020@fidonet",
                "+ 11:05:47  01E0C5F1.PKT transmit successful, 2650 cps",
                "+ 11:05:52  Hang up the line",
                "~ 12:30:00  Serial: RING",
                "~ 12:30:01  Serial: ATA",
                "+ 12:30:19  Serial: CONNECT 33600/ARQ/V34",
                "+ 12:30:22  Remote Aka: 2:2448/2033@fidonet",
            });
    }
}

// Picks the text as mailerLog does, with the third one for any other number. "User off-line" names
// nobody, so a visit's end can only be matched to the on-line entry before it.
std::string bbsLog(int line) {
    switch (line) {
        // A separator dates the entries below it up to the next one. The first visit lasts from
        // 19:02:11 to 19:20:05, 17 minutes and 54 seconds.
        case 1:  // day separators
            return crlf({
                "----------  Mon 21 Dec 26 RA 2.50",
                "> 19:02:11  Andrea Becker on-line at 14400 baud",
                "+ 19:02:40  Andrea Becker read 12 messages in FIDO.GER",
                "> 19:20:05  User off-line",
                "> 21:47:30  Thomas Hoffmann on-line at 28800 baud",
                "+ 21:48:02  Thomas Hoffmann downloaded NODEDIFF.A51",
                "> 21:55:12  User off-line",
                "----------  Tue 22 Dec 26 RA 2.50",
                "> 07:30:44  Hans Mustermann on-line at 2400 baud",
                "> 07:41:02  User off-line",
            });
        // There are no separators here, and each entry also carries the line number in brackets.
        // The last visit has no off-line entry, so that user still counts as on-line.
        case 2:  // every line dated
            return crlf({
                "> 21-Dec 18:44:30 [2]  Monika Schmidt on-line at 2400 baud",
                "+ 21-Dec 18:50:12 [2]  Monika Schmidt entered the chat door",
                "> 21-Dec 19:31:40 [2]  User off-line",
                "> 22-Dec 13:58:02 [2]  Heinz Weber on-line at 14400 baud",
            });
        // The separator falls inside the second visit and must not end it: 23:50:13 to 00:12:44 is
        // 22 minutes and 31 seconds, whereas taking both times from one day would give a negative
        // span.
        default:  // a visit that goes on into the next day
            return crlf({
                "----------  Mon 21 Dec 26 RA 2.50",
                "> 08:41:50  Peter Schneider on-line at 14400 baud",
                "> 09:10:02  User off-line",
                "> 23:50:13  Michael Koch on-line at 28800 baud",
                "----------  Tue 22 Dec 26 RA 2.50",
                "+ 00:05:40  Michael Koch uploaded POINTLST.ZIP",
                "> 00:12:44  User off-line",
            });
    }
}

}  // namespace demosite
