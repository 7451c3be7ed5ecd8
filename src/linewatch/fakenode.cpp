/*
 * Plays a caller on one BBS line by writing and removing that line's files, and exchanges online
 * messages with other lines through files in the semaphore directory. FakeLogOn and FakeLogOff
 * switch fakedLogon_, which decides whether an activity text reaches both USERDOES and the
 * MCMAIL.INT record or the record alone. takeOnlineMessage sets readingMessage_ and blocks further
 * messages until endOnlineMessage clears it, so a caller that got a message must call that
 * afterwards. With fake node 0 the logon, logoff and message-taking steps do nothing.
 */
#include "linewatch/fakenode.h"

#include <array>
#include <utility>
#include <vector>

#include "fileio/untypedfile.h"
#include "linewatch/mcmailint.h"
#include "linewatch/sitepath.h"
#include "linewatch/useron.h"
#include "platform/failure.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"

namespace linewatch {

namespace {

constexpr const char* kLoggedOffActivity = "[LOGLENS]";
constexpr const char* kLoggedOnActivity = "Linewatcher alive!";
constexpr const char* kReadingActivity = "Reading onlinemessage";

}  // namespace

std::string raBusyName(int line) {
    return "RABUSY." + std::to_string(line);
}
std::string userDoesName(int line) {
    return "USERDOES." + std::to_string(line);
}
std::string nodeMessageName(int line) {
    return "NODE" + std::to_string(line) + ".RA";
}
std::string raExitName(int line) {
    return "RAXIT" + std::to_string(line) + ".0";
}

FakeNode::FakeNode(LineSite site) : site_(std::move(site)) {}

std::string FakeNode::semPath(std::string_view name) const {
    return sitePath(site_.raSemDir, name, site_.drives);
}

void FakeNode::WriteFakeNodeInt(std::string_view text, bool bbsMarker) const {
    if (site_.fakeNode == 0) return;
    WriteMcMailInt(text, bbsMarker, site_.fakeNode, site_.mcmailDir, site_.drives);
}

void FakeNode::SetActivity(std::string_view text) {
    (void)writeActivity(text);
}

std::string FakeNode::writeActivity(std::string_view text) {
    // Without a logon there is no USERDOES file to keep, so just the MCMAIL.INT record changes,
    // with its BBS marker off, and no failure is reported.
    if (!fakedLogon_) {
        WriteFakeNodeInt(text.empty() ? kLoggedOffActivity : text, false);
        return {};
    }
    if (text.empty()) text = kLoggedOnActivity;
    // Replaced whole: the BBS reads the old line or the new one, never part of it.
    const std::string path = semPath(userDoesName(site_.fakeNode));
    const bool written = platform::replaceSiteFile(path, std::string(text) + "\r\n");
    // Saved at once, because the calls made by WriteFakeNodeInt may change errno before the
    // failure text is built.
    const int error = errno;
    // Written even when the USERDOES file failed, so the record still shows the current activity.
    WriteFakeNodeInt(text, true);
    return written ? std::string() : platform::cannot("write", path, error);
}

std::string FakeNode::FakeLogOn() {
    if (site_.fakeNode == 0 || fakedLogon_) return {};
    const auto record = fakeNodeUserOn(site_.fakeNode).encode();
    writeUserOnRecord(site_.raDir, site_.fakeNode, record, site_.drives);
    uisupport::UntypedFile busy;
    const std::string busyPath = semPath(raBusyName(site_.fakeNode));
    std::string failure;
    // Opening for writing creates or truncates the file, and nothing is put into it: an empty busy
    // file is enough.
    if (uisupport::fileOpenSite(busy, busyPath, platform::OpenMode::Write))
        busy.close();
    else
        failure = platform::cannot("write", busyPath, busy.ioResult());
    // Must come before writeActivity, which would otherwise take its logged-off branch and leave
    // USERDOES unwritten. It is set even after a failure, so that FakeLogOff can still remove
    // whatever was created.
    fakedLogon_ = true;
    const std::string activity = writeActivity({});
    // When both writes fail, the busy file's failure is the one returned.
    return failure.empty() ? activity : failure;
}

void FakeNode::FakeLogOff() {
    if (site_.fakeNode == 0 || !fakedLogon_) return;
    const std::array<uint8_t, kUserOnRecordSize> empty{};
    // Logging off overwrites the line's user record with zero bytes.
    writeUserOnRecord(site_.raDir, site_.fakeNode, empty, site_.drives);
    for (const std::string& name : {raBusyName(site_.fakeNode), userDoesName(site_.fakeNode),
                                    nodeMessageName(site_.fakeNode)})
        platform::removeFile(semPath(name));
    // Called directly rather than through SetActivity: fakedLogon_ is still true here, so that
    // path would create the USERDOES file just removed.
    WriteFakeNodeInt(kLoggedOffActivity, false);
    fakedLogon_ = false;
}

std::optional<OnlineMessage> FakeNode::takeOnlineMessage() {
    // A logon is not required: a message waiting for the line is taken either way.
    if (site_.fakeNode == 0 || readingMessage_) return std::nullopt;
    std::string name;
    const std::optional<platform::SiteDir> dir =
        platform::SiteDir::ofFile(semPath(nodeMessageName(site_.fakeNode)), name);
    const std::optional<platform::FileStat> stat = dir ? dir->stat(name) : std::nullopt;
    if (!stat) {
        // Once the file is gone its stamp is dropped, so a later file that happens to have the
        // same size and time is still shown.
        undeletedMessage_.reset();
        return std::nullopt;
    }
    const std::string path = dir->path() + dir->spelled(name);
    // Stamped before reading: a message appended meanwhile counts as a new one.
    FileStamp stamp{path, stat->size, stat->mtimeNs};
    // With no stamp remembered this compares unequal, so the message is read. A remembered file
    // that has grown, say from 120 to 200 bytes, is read again from its start.
    if (stamp == undeletedMessage_) return std::nullopt;
    platform::File opened;
    if (!dir->openFile(opened, name, platform::OpenMode::Read)) return std::nullopt;
    // Taken before it is read: what the BBS appends meanwhile goes into a new file,
    // which the next pass shows. A directory we may not change leaves it in place.
    std::string aside;
    // The file is opened first, so reading goes on through the same handle whether or not it could
    // be moved aside.
    const bool taken = dir->takeAside(opened, dir->spelled(name), aside);
    uisupport::UntypedFile file;
    uisupport::fileAdopt(file, std::move(opened));
    SetActivity(kReadingActivity);
    readingMessage_ = true;
    std::vector<std::string> lines;
    std::string line;
    while (!file.eof()) {
        // A line holds at most 255 bytes, so 600 bytes without a CR LF arrive as three entries of
        // 255, 255 and 90.
        uisupport::FileReadLine(line, file);
        if (file.ioResult() != 0) break;  // a read error ends the message where it is
        lines.push_back(line);
    }
    file.close();
    // Deleted before its box opens; a file we may not delete is remembered instead.
    if (dir->remove(taken ? aside : dir->spelled(name)))
        undeletedMessage_.reset();
    else
        undeletedMessage_ = std::move(stamp);
    return onlineMessageFromLines(lines);
}

void FakeNode::endOnlineMessage() {
    // Makes a call without a message taken harmless: the current activity text stays.
    if (!readingMessage_) return;
    readingMessage_ = false;
    SetActivity({});
}

std::string appendOnlineMessage(const std::string& semDir, int line, uint16_t fromNode,
                                std::string_view text, const platform::DriveMap* drives) {
    uisupport::UntypedFile file;
    const std::string path = sitePath(semDir, nodeMessageName(line), drives);
    if (!uisupport::fileOpenSite(file, path, platform::OpenMode::Append))
        return platform::cannot("write", path, file.ioResult());
    // One write: the BBS reading the file meanwhile sees the whole message or none of it.
    std::string message;
    // Each line gets its own CR LF, the ending FileReadLine splits on: "a" and "b" go out as
    // "a\r\nb\r\n".
    for (const std::string& l : sysopMessageLines(fromNode, text))
        message += l + "\r\n";
    if (uisupport::FileWriteStr(file, message)) return {};
    return platform::cannot("write", path, file.ioResult());
}

std::string SendRaExit(const std::string& semDir, int line, const platform::DriveMap* drives) {
    uisupport::UntypedFile file;
    const std::string path = sitePath(semDir, raExitName(line), drives);
    // The file's existence is the signal, so a successful open finishes the job and nothing is
    // written.
    if (uisupport::fileOpenSite(file, path, platform::OpenMode::Write)) return {};
    return platform::cannot("write", path, file.ioResult());
}

}  // namespace linewatch
