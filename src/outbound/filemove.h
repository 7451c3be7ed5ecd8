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
        moved,    // the target holds the mail, the source is gone
        refused,  // nothing was touched
        failed,   // the source is where it was (message says what failed)
    };
    Status status = Status::failed;
    std::string message;  // for the user, naming the file; may accompany moved
    bool targetExisted = false;
};

// The target's new content from the source's and the target's own (none when it
// does not exist).
using ContentBuilder =
    std::function<BuiltContent(std::string_view source, const std::optional<std::string>& target)>;

// Moves the mail of sourceName in sourceDir into targetName in targetDir (found in
// any case). Renames the source to a private name in its own directory first (the
// mailer no longer sees it) and reads the file it opened, writes the whole new target
// beside the target and lets it take the target's place (an existing target keeps
// its owner, group and mode), then deletes the renamed source. On a failure after the
// rename, the source gets its name back. A target that is the source itself is
// refused; a symbolic link in place of either fails as a file that cannot be read.
MoveResult moveInto(const platform::SiteDir& sourceDir, const std::string& sourceName,
                    const platform::SiteDir& targetDir, const std::string& targetName,
                    const ContentBuilder& build);

}  // namespace outbound
