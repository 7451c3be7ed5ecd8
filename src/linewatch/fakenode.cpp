#include "linewatch/fakenode.h"

#include <array>
#include <utility>

#include "linewatch/mcmailint.h"
#include "linewatch/sitepath.h"
#include "linewatch/useron.h"
#include "platform/filesystem.h"
#include "tv/desktop.h"
#include "uisupport/files.h"
#include "uisupport/messagebox.h"

namespace linewatch {

namespace {

constexpr const char* kLoggedOffActivity = "[LOGLENS]";
constexpr const char* kLoggedOnActivity = "Linewatcher alive!";
constexpr const char* kReadingActivity = "Reading onlinemessage";
constexpr uint16_t kInfoOk = uisupport::mfInformation | uisupport::mfOKButton;
constexpr int kMessageBoxWidth = 80;
constexpr int kMessageBoxFrameRows = 7;  // rows of the box besides the message lines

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

FakeNode::FakeNode(FakeNodeSite site) : site_(std::move(site)) {}

std::string FakeNode::semPath(std::string_view name) const {
    return sitePath(site_.raSemDir, name, site_.drives);
}

void FakeNode::WriteFakeNodeInt(std::string_view text, bool bbsMarker) const {
    if (site_.fakeNode == 0) return;
    WriteMcMailInt(text, bbsMarker, site_.fakeNode, site_.mcmailDir, site_.drives);
}

void FakeNode::SetActivity(std::string_view text) {
    if (!fakedLogon_) {
        WriteFakeNodeInt(text.empty() ? kLoggedOffActivity : text, false);
        return;
    }
    if (text.empty()) text = kLoggedOnActivity;
    uisupport::UntypedFile file;
    if (uisupport::FileOpenWrite(file, semPath(userDoesName(site_.fakeNode)))) {
        uisupport::FileWriteLine(file, text);
        file.close();
    }
    WriteFakeNodeInt(text, true);
}

void FakeNode::ToggleFakeLogon(tv::TDeskTop& deskTop) {
    if (site_.fakeNode == 0) return;
    std::string word;
    if (!fakedLogon_) {
        FakeLogOn();
        word = "on";
    } else {
        FakeLogOff();
        word = "off";
    }
    // 0x03 centres the line in the box.
    const std::string text = "\x03Node " + std::to_string(site_.fakeNode) + " logged " + word;
    uisupport::MessageBoxHelp(deskTop, text, {}, kInfoOk, 0);
}

void FakeNode::FakeLogOn() {
    if (site_.fakeNode == 0 || fakedLogon_) return;
    const auto record = fakeNodeUserOn(site_.fakeNode).encode();
    writeUserOnRecord(site_.raDir, site_.fakeNode, record, site_.drives);
    uisupport::UntypedFile busy;
    if (uisupport::FileOpenWrite(busy, semPath(raBusyName(site_.fakeNode)))) busy.close();
    fakedLogon_ = true;
    SetActivity({});
}

void FakeNode::FakeLogOff() {
    if (site_.fakeNode == 0 || !fakedLogon_) return;
    const std::array<uint8_t, kUserOnRecordSize> empty{};
    writeUserOnRecord(site_.raDir, site_.fakeNode, empty, site_.drives);
    for (const std::string& name : {raBusyName(site_.fakeNode), userDoesName(site_.fakeNode),
                                    nodeMessageName(site_.fakeNode)})
        platform::removeFile(semPath(name));
    WriteFakeNodeInt(kLoggedOffActivity, false);
    fakedLogon_ = false;
}

void FakeNode::ReadOnlineMessage(tv::TDeskTop& deskTop) {
    if (site_.fakeNode == 0) return;
    const std::string path = semPath(nodeMessageName(site_.fakeNode));
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, path)) return;
    SetActivity(kReadingActivity);
    std::string text;
    int lineCount = kMessageBoxFrameRows;
    std::string line;
    while (!file.eof()) {
        uisupport::FileReadLine(line, file);
        if (file.ioResult() != 0) break;  // a read error ends the message where it is
        ++lineCount;
        text += line;
        text += '\r';
    }
    file.close();
    // Deleted before the box opens, so a refresh tick under the box never shows it again.
    platform::removeFile(path);

    tv::TRect bounds(0, 0, kMessageBoxWidth, lineCount);
    bounds.intersect(deskTop.getExtent());
    // The callers' text goes in as a parameter so a "%" in it stays as it is.
    uisupport::MessageBoxRectHelp(deskTop, bounds, "%s", {text}, kInfoOk, 0);
    SetActivity({});
}

std::vector<std::string> sysopMessageLines(uint16_t fromNode, std::string_view text) {
    // Ctrl-K "[" + two hex digits changes the colour in the BBS: 0E yellow, 07 grey, 0F white.
    std::string header =
        fromNode == 0 ? std::string("\x0B[0E ** SYSOP MESSAGE [LOGLENS] ***")
                      : "\x0B[0E ** SYSOP MESSAGE from node " + std::to_string(fromNode) + " ***";
    header += "\x0B[07";
    std::string body = "\x0B[0F";
    body += text;
    body += "\x0B[07";
    return {"", header, "", body, "", "\x0B]258\x01"};
}

bool appendOnlineMessage(const std::string& semDir, int line, uint16_t fromNode,
                         std::string_view text, const platform::DriveMap* drives) {
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenAppend(file, sitePath(semDir, nodeMessageName(line), drives)))
        return false;
    bool ok = true;
    for (const std::string& l : sysopMessageLines(fromNode, text))
        ok = ok && uisupport::FileWriteLine(file, l);
    file.close();
    return ok;
}

void SendRaExit(const std::string& semDir, int line, const platform::DriveMap* drives) {
    uisupport::UntypedFile file;
    if (uisupport::FileOpenWrite(file, sitePath(semDir, raExitName(line), drives))) file.close();
}

}  // namespace linewatch
