#include "platform/descriptor.h"

#include <unistd.h>

#include <cerrno>

#include "platform/faultinjection.h"

namespace platform {

namespace {

bool writeCounting(int fd, std::string_view bytes, size_t& written) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {  // nothing written and no error: give up rather than spin
            errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
    size_t written = 0;
    return writeCounting(fd, bytes, written);
}

bool writeFileBytes(int fd, std::string_view bytes, std::string_view path, size_t& written) {
    written = 0;
    if (injectedFault(FileOp::writeFile, path)) {
        // The injected failure: half the bytes reach the file, then the write fails.
        const int error = errno;
        writeCounting(fd, bytes.substr(0, bytes.size() / 2), written);
        errno = error;
        return false;
    }
    // One write call for the whole block: an append must not interleave with another
    // writer's between two halves.
    return writeCounting(fd, bytes, written);
}

}  // namespace platform
