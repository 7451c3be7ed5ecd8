/*
 * Moves the content of one file into another in steps that can be undone until the target is
 * written. moveInto renames the source to a private name, reads it and any existing target, lets
 * the caller's builder make the new content, replaces the target and deletes the renamed source.
 * Errors travel in errno from the helpers to the message that reports them.
 */
#include "outbound/filemove.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file.h"
#include "platform/filesystem.h"

namespace outbound {

namespace {

// Limits the search for a free private name when earlier attempts are already taken.
constexpr int kPrivateNameAttempts = 100;

std::string reason(int error) {
    return std::strerror(error);
}

// The whole file; none, with errno set, when it cannot be read.
std::optional<std::string> readAll(const std::string& path) {
    platform::File file;
    if (!file.open(path, platform::OpenMode::Read)) {
        // The callers build their message from errno, so the file's own error code is copied
        // there.
        errno = file.error();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const int64_t n = file.read(buffer, sizeof buffer);
        // A read error discards what was read so far, so a cut-off file is not mistaken for the
        // whole mail.
        if (n < 0) {
            errno = file.error();
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// A hidden name without an outbound extension, so that no mailer or scan takes the
// file for mail while it is moved.
std::string privateName(const std::string& path, int attempt) {
    // For "/out/0017002d.flo", process 42 and attempt 0 this gives "/out/.0017002d.flo.mv42-0".
    // Staying in the same directory keeps the rename within one file system.
    return platform::directoryOf(path) + "." + platform::fileNameOf(path) + ".mv" +
           std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

MoveResult failed(std::string message) {
    return {MoveResult::Status::failed, std::move(message), false};
}

}  // namespace

MoveResult moveInto(const std::string& source, const std::string& target,
                    const ContentBuilder& build) {
    const std::string from = platform::resolveExisting(source);
    const auto sourceStat = platform::statFile(from);
    if (!sourceStat) return failed("cannot read " + source + ": " + reason(ENOENT));
    const std::string to = platform::resolveExisting(target);
    // Device and inode together identify a file, so a hard link under another name is caught too.
    // This must come before the rename, while nothing has been touched.
    if (const auto targetStat = platform::statFile(to); targetStat &&
                                                        targetStat->device == sourceStat->device &&
                                                        targetStat->inode == sourceStat->inode)
        return {MoveResult::Status::refused, to + " is the file itself; nothing changed", false};

    std::string moving;
    for (int attempt = 0; attempt < kPrivateNameAttempts && moving.empty(); ++attempt) {
        const std::string name = privateName(from, attempt);
        if (platform::renameFile(from, name)) {
            // A name already in use leads to the next attempt; any other error ends the move with
            // the source still under its own name.
            moving = name;
        } else if (errno != EEXIST) {
            return failed("cannot move " + source + ": " + reason(errno));
        }
    }
    if (moving.empty()) return failed("cannot move " + source + ": " + reason(EEXIST));

    // From here on the source must come back unless the target holds its mail.
    const auto giveBack = [&](std::string message) {
        // If the source cannot get its name back, the message tells the user where the mail lies.
        // The caller's error text is built before this rename can change errno.
        if (!platform::renameFile(moving, from)) message += "; the mail is kept in " + moving;
        return failed(std::move(message));
    };
    const std::optional<std::string> sourceBytes = readAll(moving);
    if (!sourceBytes) return giveBack("cannot read " + source + ": " + reason(errno));
    std::optional<std::string> targetBytes;
    const bool targetExisted = platform::exists(to);
    if (targetExisted) {
        targetBytes = readAll(to);
        // An existing target that cannot be read must stop the move; treated as missing, it would
        // be overwritten and its mail lost.
        if (!targetBytes) return giveBack("cannot read " + to + ": " + reason(errno));
    }
    const BuiltContent content = build(*sourceBytes, targetBytes);
    // The builder knows which input was at fault but not the path, so the file name is put in
    // front here.
    if (!content.error.empty())
        return giveBack((content.targetFault ? to : source) + " " + content.error);
    if (!platform::replaceFile(to, content.bytes))
        return giveBack("cannot write " + to + ": " + reason(errno));
    MoveResult result{MoveResult::Status::moved, {}, targetExisted};
    // The target holds the mail from here on, so the source is not given back even if this fails:
    // it would be sent twice. The result stays moved and the message names the leftover file.
    if (!platform::removeExactFile(moving))
        result.message = "cannot delete " + moving + ": " + reason(errno);
    return result;
}

}  // namespace outbound
