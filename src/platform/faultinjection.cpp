#include "platform/faultinjection.h"

#include <cerrno>
#include <utility>

namespace platform {

namespace {
// The newest live fault; a process-wide hook, set only by tests.
ScopedFault* newestFault = nullptr;
}  // namespace

ScopedFault::ScopedFault(FileOp op, PathPredicate matches, int error)
    : op_(op), matches_(std::move(matches)), error_(error), outer_(newestFault) {
    newestFault = this;
}

ScopedFault::~ScopedFault() {
    // Faults end in the reverse order of their start (they are scoped objects).
    newestFault = outer_;
}

bool injectedFault(FileOp op, std::string_view path) {
    for (ScopedFault* fault = newestFault; fault != nullptr; fault = fault->outer_) {
        if (fault->op_ != op || !fault->matches_ || !fault->matches_(path)) continue;
        ++fault->hits_;
        errno = fault->error_;
        return true;
    }
    return false;
}

}  // namespace platform
