#pragma once
// Deleting the marked entries of a directory list, after asking.

#include "outbound/outbounddir.h"
#include "tv/core/program.h"

namespace outbound {

// Asks once, takes the busy flags of the marked entries' addresses, then deletes the
// file of every marked entry that is unchanged since it was listed and removes those
// entries; the others stay listed and marked, and one box says how many. With nothing
// marked, says so when showNone is set. Run it, without showNone, before freeing a
// list the user leaves; when the program is quitting it asks nothing and deletes
// nothing.
void DeleteMarked(tv::TProgram& program, TOutboundDir& list, bool showNone);

}  // namespace outbound
