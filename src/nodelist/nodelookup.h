#pragma once
// A nodelist lookup made from the user interface: an unreadable index block ends
// the program with exit code 1, through every open modal loop and the normal
// shutdown.

#include <functional>
#include <string>

#include "nodelist/nodeinforec.h"
#include "tv/program.h"

namespace nodelist {

// Fills info for the address, as V7FindNode does.
using NodeLookup = std::function<bool(const std::string& addressText, TNodeInfoRec& info)>;

// True when lookup found the node. On IndexBlockUnreadable it asks program to end
// with exit code 1 and gives false; the caller then shows nothing more (the
// program's quitRequested() is true).
bool lookUpNode(tv::TProgram& program, const NodeLookup& lookup, const std::string& addressText,
                TNodeInfoRec& info);

}  // namespace nodelist
