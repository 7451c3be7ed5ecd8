#pragma once
// The fake node: the sysop at the console taking part as a caller on one extra BBS
// line. It logs on and off in USERON.BBS, keeps the line's activity text in step
// with what the sysop does, takes the online messages callers send to it, and
// sends online messages and the exit signal to the other lines. Its files only:
// the boxes that show its doings are in fakenodeui.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "linewatch/linesite.h"
#include "linewatch/onlinemessage.h"
#include "platform/drivemap.h"

namespace linewatch {

class FakeNode {
  public:
    // site.fakeNode is the fake node's line (0: none).
    explicit FakeNode(LineSite site);

    uint16_t node() const { return site_.fakeNode; }
    bool fakedLogon() const { return fakedLogon_; }
    const LineSite& site() const { return site_; }
    // A message taken is being read (its box is open): no other is taken meanwhile.
    bool readingMessage() const { return readingMessage_; }

    // The sysop's activity; an empty text means the default one.
    void SetActivity(std::string_view text);
    // Empty when the BBS sees the fake node, else what could not be written and why
    // (the logon goes on as far as it can).
    std::string FakeLogOn();
    void FakeLogOff();
    // The waiting online message to the fake node, read and deleted; the activity
    // says the sysop reads it until endOnlineMessage. Nothing when no message waits,
    // while one is being read, or when the file is the one taken before that could
    // not be deleted (unchanged in size and time): no message is taken twice.
    std::optional<OnlineMessage> takeOnlineMessage();
    // The sysop has read the message taken: back to the default activity.
    void endOnlineMessage();
    // The fake node's MCMAIL.INT record; nothing for fake node 0.
    void WriteFakeNodeInt(std::string_view text, bool bbsMarker) const;

  private:
    // A message file as it was when taken.
    struct FileStamp {
        std::string path;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    std::string semPath(std::string_view name) const;
    // SetActivity, telling what could not be written.
    std::string writeActivity(std::string_view text);

    LineSite site_;
    bool fakedLogon_ = false;
    bool readingMessage_ = false;
    // The message file taken last when it could not be deleted (the BBS runs as
    // another user), so that it is not shown again.
    std::optional<FileStamp> undeletedMessage_;
};

// Appends a sysop message (sysopMessageLines) to "NODE" + line + ".RA" in semDir,
// creating the file when missing. Empty when done, else what failed and why.
std::string appendOnlineMessage(const std::string& semDir, int line, uint16_t fromNode,
                                std::string_view text, const platform::DriveMap* drives);
// Creates or truncates "RAXIT" + line + ".0" in semDir: the BBS on that line exits.
// Empty when done, else what failed and why.
std::string SendRaExit(const std::string& semDir, int line, const platform::DriveMap* drives);

// Names of the per-line files in the semaphore directory.
std::string raBusyName(int line);       // "RABUSY." + line
std::string userDoesName(int line);     // "USERDOES." + line
std::string nodeMessageName(int line);  // "NODE" + line + ".RA"
std::string raExitName(int line);       // "RAXIT" + line + ".0"

}  // namespace linewatch
