#pragma once
// The demo site's directories, and its live mode: the files of the line watcher
// changed step by step, as a running mailer and BBS change them.

#include <string>

namespace linewatch {
struct UserOnRecord;
}

namespace demosite {

struct SitePaths {
    std::string root;        // ends in "/"
    std::string mcmail;      // the mailer's directory (screen files)
    std::string mcmailSema;  // the mailer's semaphores (sleep marks)
    std::string ra;          // the BBS's directory (USERON.BBS)
    std::string raSem;       // the BBS's semaphores (RABUSY.n, USERDOES.n)
};
SitePaths sitePaths(std::string root);

// A caller logs on the BBS line (caller given: its USERON.BBS record and USERDOES
// text) or off (none). The busy flag goes last on logon and first on logoff, as RA
// does it.
void setCaller(const SitePaths& site, int line, const linewatch::UserOnRecord* caller,
               const std::string& doing = {});

// The mailer's screen of line 1 shows the clock and step sessions; a caller is on
// line 1 in steps 4-7 of every 8; line 3 sleeps in steps 0-4 of every 10. Silent
// on failure, as the site's own programs are to us.
void liveStep(const SitePaths& site, int step, const std::string& clock);

// The local time of day as the mailer's screen shows it, "hh:mm:ss".
std::string clockText();

}  // namespace demosite
