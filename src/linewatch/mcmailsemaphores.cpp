#include "linewatch/mcmailsemaphores.h"

#include <optional>

#include "linewatch/mcmailstate.h"
#include "linewatch/sitepath.h"
#include "platform/file.h"
#include "platform/sitedir.h"

namespace linewatch {

std::string mcMailKeyName(int line, uint8_t character) {
    return "MCMKEY" + std::to_string(line) + "." + std::to_string(character);
}

void TouchSemaphore(const LineSite& site, std::string_view name) {
    platform::File file;
    // Never test-then-create: the mailer may delete the file in between.
    (void)platform::openSiteFile(file, sitePath(site.semaDir, name, site.drives),
                                 platform::OpenMode::Write);
}

void ToggleHold(const LineSite& site, int line) {
    const std::optional<FoundFile> mark =
        findLineFile(site.semaDir, mcMailSleepName(line), site.drives);
    if (mark)
        (void)platform::removeFile(mark->path);  // gone already, or not ours to delete: silent
    else
        TouchSemaphore(site, "MCMHOLD." + std::to_string(line));
}

}  // namespace linewatch
