#include "outbound/filemove.h"

#include <cerrno>
#include <cstring>

#include "platform/file.h"

namespace outbound {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// The rest of the open file; none, with errno set, when it cannot be read.
std::optional<std::string> readAll(platform::File& file) {
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const int64_t n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            errno = file.error();
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

MoveResult failed(std::string message) {
    return {MoveResult::Status::failed, std::move(message), false};
}

}  // namespace

MoveResult moveInto(const platform::SiteDir& sourceDir, const std::string& sourceName,
                    const platform::SiteDir& targetDir, const std::string& targetName,
                    const ContentBuilder& build) {
    const std::string from = sourceDir.spelled(sourceName);
    const std::string source = sourceDir.path() + sourceName;
    const auto sourceStat = sourceDir.stat(from);
    if (!sourceStat) return failed("cannot read " + source + ": " + reason(ENOENT));
    const std::string entry = targetDir.spelled(targetName);
    const std::string to = targetDir.path() + entry;
    const auto targetStat = targetDir.stat(entry);
    if (targetStat && targetStat->device == sourceStat->device &&
        targetStat->inode == sourceStat->inode)
        return {MoveResult::Status::refused, to + " is the file itself; nothing changed", false};

    // The file is read from the descriptor opened before the rename: whatever takes
    // its names meanwhile, the mail read is the mail moved.
    platform::File moved;
    if (!sourceDir.openFile(moved, from, platform::OpenMode::Read))
        return failed("cannot read " + source + ": " + reason(moved.error()));
    std::string moving;
    if (!sourceDir.takeAside(moved, from, moving))
        return failed("cannot move " + source + ": " + reason(errno));

    // From here on the source must come back unless the target holds its mail.
    const auto giveBack = [&](std::string message) {
        if (!sourceDir.renameNew(moving, from))
            message += "; the mail is kept in " + sourceDir.path() + moving;
        return failed(std::move(message));
    };
    const std::optional<std::string> sourceBytes = readAll(moved);
    if (!sourceBytes) return giveBack("cannot read " + source + ": " + reason(errno));
    moved.close();
    std::optional<std::string> targetBytes;
    const bool targetExisted = targetDir.stat(entry).has_value();
    if (targetExisted) {
        platform::File target;
        if (!targetDir.openFile(target, entry, platform::OpenMode::Read))
            return giveBack("cannot read " + to + ": " + reason(target.error()));
        targetBytes = readAll(target);
        if (!targetBytes) return giveBack("cannot read " + to + ": " + reason(errno));
    }
    const BuiltContent content = build(*sourceBytes, targetBytes);
    if (!content.error.empty())
        return giveBack((content.targetFault ? to : source) + " " + content.error);
    if (!targetDir.replace(entry, content.bytes))
        return giveBack("cannot write " + to + ": " + reason(errno));
    MoveResult result{MoveResult::Status::moved, {}, targetExisted};
    if (!sourceDir.remove(moving))
        result.message = "cannot delete " + sourceDir.path() + moving + ": " + reason(errno);
    return result;
}

}  // namespace outbound
