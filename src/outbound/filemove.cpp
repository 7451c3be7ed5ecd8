/*
 * Carries out one move so that it can be undone until the target has been replaced. moveInto wraps
 * the open source and target as FileSource objects, hands them to the caller's builder, and
 * streams the planned content through a sink that counts bytes and asks for cancellation. Once the
 * source has its private name, the early returns go through giveBack; after the replacement none
 * does. Errors from FileSource travel in errno, so they have to be turned into a message before a
 * later call overwrites it.
 */
#include "outbound/filemove.h"

#include <cerrno>

#include "platform/failure.h"
#include "platform/file.h"

namespace outbound {

namespace {

// An open file read by offset; a failed read leaves its errno.
class FileSource : public ByteSource {
  public:
    explicit FileSource(platform::File& file) : file_(file), size_(file.size()) {}
    int64_t size() const override { return size_; }
    // Seeks on each call, so calls do not depend on where the last one stopped. A read may deliver
    // less than asked: for 100 bytes it may give 60 and then 40, and the loop goes on until count
    // is reached.
    bool readAt(int64_t offset, char* buffer, size_t count) const override {
        if (!file_.seek(offset)) return fail();
        for (size_t done = 0; done < count;) {
            const int64_t n = file_.read(buffer + done, static_cast<int64_t>(count - done));
            if (n < 0) return fail();
            if (n == 0) {
                errno = EIO;  // cut off while we read: not the file planned from
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // The constructor cannot report a failed size query, so a negative size stands for it. It must
    // be tested before a builder converts the size to an unsigned one.
    bool readable() const { return size_ >= 0; }

  private:
    bool fail() const {
        errno = file_.error();
        return false;
    }
    platform::File& file_;
    int64_t size_;
};

MoveResult failed(std::string message) {
    return {MoveResult::Status::failed, std::move(message), false};
}

}  // namespace

MoveResult moveInto(const platform::SiteDir& sourceDir, const std::string& sourceName,
                    const platform::SiteDir& targetDir, const std::string& targetName,
                    const ContentBuilder& build, const MoveHooks& hooks) {
    const std::string from = sourceDir.spelled(sourceName);
    const std::string source = sourceDir.path() + sourceName;
    const auto sourceStat = sourceDir.stat(from);
    if (!sourceStat) return failed(platform::cannot("read", source, ENOENT));
    const std::string entry = targetDir.spelled(targetName);
    const std::string to = targetDir.path() + entry;
    const auto targetStat = targetDir.stat(entry);
    // Different names can lead to one file, a hard link for instance, so device and inode decide.
    // Testing before the rename means a refusal has nothing to undo.
    if (targetStat && targetStat->device == sourceStat->device &&
        targetStat->inode == sourceStat->inode)
        return {MoveResult::Status::refused, to + " is the file itself; nothing changed", false};

    // The file is read from the descriptor opened before the rename: whatever takes
    // its names meanwhile, the mail read is the mail moved.
    platform::File moved;
    if (!sourceDir.openFile(moved, from, platform::OpenMode::Read))
        return failed(platform::cannot("read", source, moved.error()));
    std::string moving;
    // moving receives the private name, which giveBack, the targetWritten hook and the final
    // removal all rely on.
    if (!sourceDir.takeAside(moved, from, moving))
        return failed(platform::cannot("move", source, errno));

    // From here on the source must come back unless the target holds its mail.
    const auto giveBack = [&](MoveResult result) {
        // If the old name cannot be restored, the result keeps its status and the message adds
        // where the mail lies.
        if (!sourceDir.renameNew(moving, from))
            result.message += "; the mail is kept in " + sourceDir.path() + moving;
        return result;
    };
    const FileSource sourceBytes(moved);
    if (!sourceBytes.readable())
        return giveBack(failed(platform::cannot("read", source, moved.error())));
    platform::File target;
    // Asked anew, because the mailer may have made or removed the target since the identity test.
    // This answer decides between a merge and a new file.
    const bool targetExisted = targetDir.stat(entry).has_value();
    if (targetExisted && !targetDir.openFile(target, entry, platform::OpenMode::Read))
        return giveBack(failed(platform::cannot("read", to, target.error())));
    // Also built when there is no target, over a file that was not opened; its size is then
    // ignored and the builder gets nullptr.
    const FileSource targetBytes(target);
    if (targetExisted && !targetBytes.readable())
        return giveBack(failed(platform::cannot("read", to, target.error())));

    const PlannedContent content = build(sourceBytes, targetExisted ? &targetBytes : nullptr);
    if (!content.error.empty())
        return giveBack(failed((content.targetFault ? to : source) + " " + content.error));
    int64_t written = 0;
    bool cancelled = false;
    // A new target stays the tosser's, as the mail it takes over was.
    const bool replaced = targetDir.replaceWith(
        entry,
        [&](const platform::SiteDir::BlockSink& out) {
            return content.write([&](std::string_view block) {
                if (!out(block)) return false;
                written += static_cast<int64_t>(block.size());
                // A cancel and a failed write both return false to the writer; this flag tells
                // them apart. Without a progress hook nothing is cancelled here.
                cancelled = hooks.progress && !hooks.progress(written, content.size);
                return !cancelled;
            });
        },
        &moved);
    if (cancelled) return giveBack({MoveResult::Status::cancelled, {}, false});
    // The message takes errno before giveBack renames the source, which could change it.
    if (!replaced) return giveBack(failed(platform::cannot("write", to, errno)));
    MoveResult result{MoveResult::Status::moved, {}, targetExisted};
    if (hooks.targetWritten) hooks.targetWritten(moving);
    // A failed deletion still counts as moved: the target holds the mail by now, and giving the
    // source back would send it twice.
    if (!sourceDir.remove(moving))
        result.message = platform::cannot("delete", sourceDir.path() + moving, errno);
    return result;
}

}  // namespace outbound
