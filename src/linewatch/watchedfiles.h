#pragma once
// The files the line watcher reads, by directory, for the program's watcher: a
// window looks at its line again only when one of them changed.

#include <vector>

#include "linewatch/linesite.h"
#include "platform/changewatch.h"

namespace linewatch {

// What a line's window reads on either side: the mailer's sleep mark, screen file
// and MCMAIL.INT; the BBS's busy flag, USERON.BBS, activity text and message file.
std::vector<platform::WatchedPlace> lineFiles(const LineSite& site, int line);
// The fake node's online-message file; nothing without a fake node.
std::vector<platform::WatchedPlace> onlineMessageFiles(const LineSite& site);

}  // namespace linewatch
