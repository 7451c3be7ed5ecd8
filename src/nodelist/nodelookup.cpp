/*
 * Runs the given lookup and turns an unreadable index block into a program end; any other
 * exception passes through to the caller.
 */
#include "nodelist/nodelookup.h"

#include "nodelist/indexerror.h"

namespace nodelist {

bool lookUpNode(tv::TProgram& program, const NodeLookup& lookup, const std::string& addressText,
                TNodeInfoRec& info) {
    try {
        return lookup(addressText, info);
    } catch (const IndexBlockUnreadable&) {
        program.endWithExitCode(1);
        return false;
    }
}

}  // namespace nodelist
