#pragma once
// What a move cut off by a crash or a kill left in an outbound directory, put right
// the next time the directory is listed: no mail may stay hidden from the mailers, and
// none may be sent twice.

#include "platform/sitedir.h"

namespace outbound {

// In dir: a file a move took aside comes back under its own name, unless the flag of
// its move says the target already holds its mail (then it goes); a new content that
// never took its file's place goes; busy flags of this program whose process no
// longer runs are removed. Files of a node whose flag is
// live (a peer's, or a run of ours that still works) stay as they are.
void recoverInterruptedMoves(const platform::SiteDir& dir);

}  // namespace outbound
