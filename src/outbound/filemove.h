#pragma once
// Moving one outbound file's mail into another file so that no mail is lost and
// none is sent twice, while the mailer may be working on both.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "outbound/mergecontent.h"
#include "platform/sitedir.h"

namespace outbound {

struct MoveResult {
    enum class Status {
        moved,      // the target holds the mail, the source is gone
        refused,    // nothing was touched
        failed,     // the source is where it was (message says what failed)
        cancelled,  // the user stopped it: source and target are as they were
    };
    Status status = Status::failed;
    std::string message;  // for the user, naming the file; may accompany moved
    bool targetExisted = false;
};

// The target's new content from the source and the target (none when it does not
// exist), read as they lie on disk.
using ContentBuilder =
    std::function<PlannedContent(const ByteSource& source, const ByteSource* target)>;
// How far the writing of the new target has come; false cancels the move.
using MoveProgress = std::function<bool(int64_t written, int64_t total)>;
// What the caller hears of a move: its progress, and that the target holds the mail
// while the source still lies under its private name (a run cut off now must delete
// that, not give it back).
struct MoveHooks {
    MoveProgress progress;
    std::function<void(const std::string& aside)> targetWritten;
};

// Moves the mail of sourceName in sourceDir into targetName in targetDir (found in
// any case). Renames the source to a private name in its own directory first (the
// mailer no longer sees it) and reads the file it opened, writes the whole new target
// beside the target and lets it take the target's place (an existing target keeps
// its owner, group and mode), then deletes the renamed source. On a failure after the
// rename, the source gets its name back. A target that is the source itself is
// refused; a symbolic link in place of either fails as a file that cannot be read.
// The content is copied in blocks: a packet of any size moves in bounded memory.
MoveResult moveInto(const platform::SiteDir& sourceDir, const std::string& sourceName,
                    const platform::SiteDir& targetDir, const std::string& targetName,
                    const ContentBuilder& build, const MoveHooks& hooks = {});

}  // namespace outbound
