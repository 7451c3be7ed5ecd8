/*
 * Sends commands to the mailer as files whose names alone carry the message; ToggleHold chooses by
 * the sleep mark and, without one, goes through TouchSemaphore like any other command.
 */
#include "linewatch/mcmailsemaphores.h"

#include <cerrno>
#include <optional>

#include "linewatch/mcmailstate.h"
#include "linewatch/sitepath.h"
#include "platform/failure.h"
#include "platform/file.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"

namespace linewatch {

std::string mcMailKeyName(int line, uint8_t character) {
    return "MCMKEY" + std::to_string(line) + "." + std::to_string(character);
}

std::string TouchSemaphore(const LineSite& site, std::string_view name) {
    platform::File file;
    const std::string path = sitePath(site.semaDir, name, site.drives);
    // Never test-then-create: the mailer may delete the file in between.
    if (platform::openSiteFile(file, path, platform::OpenMode::Write)) return {};
    return platform::cannot("write", path, file.error());
}

std::string ToggleHold(const LineSite& site, int line) {
    const std::optional<FoundFile> mark =
        findLineFile(site.semaDir, mcMailSleepName(line), site.drives);
    if (!mark) return TouchSemaphore(site, "MCMHOLD." + std::to_string(line));
    // Gone already: the line woke on its own.
    if (platform::removeFile(mark->path) || errno == ENOENT) return {};
    // errno is still the removal's here, so no other call may come between the two.
    return platform::cannot("delete", mark->path, errno);
}

}  // namespace linewatch
