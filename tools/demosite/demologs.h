#pragma once
// The mailer's and the BBS's logs of the demo site's three lines: both line forms
// of the mailer's log and both styles of the BBS's log.

#include <string>

namespace demosite {

// The log of line 1..3, CR LF line ends.
std::string mailerLog(int line);
std::string bbsLog(int line);

}  // namespace demosite
