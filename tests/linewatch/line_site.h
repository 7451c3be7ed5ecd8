#pragma once
// A whole line's site from the two test sites: the BBS side of one, the mailer's
// directories of the other.

#include "linewatch/linesite.h"
#include "mcmail_site.h"
#include "ra_site.h"

namespace linewatch {

inline LineSite lineSiteOf(const McMailTestSite& mcm, const RaTestSite& ra) {
    LineSite s = ra.site();
    s.mcmailDir = mcm.site.mcmailDir;
    s.mcmailScrDir = mcm.site.mcmailScrDir;
    s.semaDir = mcm.site.semaDir;
    return s;
}

}  // namespace linewatch
