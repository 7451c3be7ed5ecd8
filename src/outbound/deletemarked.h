#pragma once
// Deleting the marked entries of a directory list, after asking.

#include "outbound/outbounddir.h"
#include "tv/desktop.h"

namespace outbound {

// Asks once, then deletes the file of every marked entry and removes the entries.
// With nothing marked, says so when showNone is set. Run it, without showNone, before
// freeing a list the user leaves.
void DeleteMarked(tv::TDeskTop& deskTop, TOutboundDir& list, bool showNone);

}  // namespace outbound
