/*
 * Works out from a line's files whether the BBS is busy there and who is on, then words the result
 * for the status page. loadRaLineState tests the busy flag and USERON.BBS first and reads the rest
 * only when both exist. Read failures are not reported: they become a missing record or an empty
 * text. raStatusPage then works on the loaded state alone and touches no file.
 */
#include "linewatch/ralinestate.h"

#include <cstdio>

#include "fileio/untypedfile.h"
#include "linewatch/fakenode.h"
#include "linewatch/linefile.h"
#include "linewatch/sitepath.h"
#include "platform/file.h"
#include "platform/filesystem.h"
#include "platform/sitedir.h"
#include "uisupport/numbers.h"

namespace linewatch {

namespace {

std::optional<UserOnRecord> readUserOn(const std::string& path, int line) {
    std::array<uint8_t, kUserOnRecordSize> bytes{};
    platform::File file;
    if (!platform::openSiteFile(file, path, platform::OpenMode::Read) ||
        !file.seek(userOnRecordOffset(line)))
        return std::nullopt;
    const int64_t got = file.read(bytes.data(), static_cast<int64_t>(bytes.size()));
    // A failed or empty read is passed on as zero bytes. A negative count turned into size_t would
    // make a huge span over a 214-byte array.
    return userOnOfLine(
        std::span<const uint8_t>(bytes.data(), got > 0 ? static_cast<size_t>(got) : 0));
}

std::string readUserDoes(const std::string& path) {
    uisupport::UntypedFile file;
    if (!uisupport::fileOpenSite(file, path, platform::OpenMode::Read)) return {};
    std::string line;
    uisupport::FileReadLine(line, file);
    const bool ok = file.ioResult() == 0;
    file.close();
    // A failed read gives no text at all, rather than the part that may have arrived.
    return ok ? userDoesText(line) : std::string();
}

}  // namespace

int64_t userOnRecordOffset(int line) {
    return int64_t{line - 1} * static_cast<int64_t>(kUserOnRecordSize);
}

std::optional<UserOnRecord> userOnOfLine(std::span<const uint8_t> bytes) {
    if (bytes.size() < kUserOnRecordSize) return std::nullopt;
    UserOnRecord record = UserOnRecord::decode(bytes.first(kUserOnRecordSize));
    // Other fields may still hold the last caller's data, so they are dropped with the empty name.
    // This is not the same as no record: the page then shows "0 times" and the text of status 0,
    // where a missing record leaves those rows blank.
    if (record.name.empty()) return UserOnRecord{};
    return record;
}

std::string userDoesText(std::string_view firstLine) {
    return std::string(firstLine.substr(0, kUserDoesMax));
}

RaLineState loadRaLineState(const LineSite& site, int line) {
    RaLineState state;
    if (line < 1) return {};
    // Flags count by their existence, never by whether we may open them.
    if (!findLineFile(site.raSemDir, raBusyName(line), site.drives)) return {};
    const std::optional<FoundFile> userOn = findLineFile(site.raDir, kUserOnName, site.drives);
    if (!userOn) return {};
    state.active = true;
    // A record we cannot read whole leaves the line busy: only a missing file ends it.
    state.userOn = readUserOn(userOn->path, line);
    state.messagePending =
        findLineFile(site.raSemDir, nodeMessageName(line), site.drives).has_value();
    // No existence test is needed here: a file that cannot be opened simply gives an empty
    // activity text.
    state.userDoes = readUserDoes(sitePath(site.raSemDir, userDoesName(line), site.drives));
    return state;
}

std::string raStatusText(const UserOnRecord& record) {
    static constexpr const char* kTexts[] = {
        "Browsing Menue",
        "Filetransfer",
        "Messages",
        "Is in a door",
        "Chatting with sysop",
        "Answering questionnaire",
        "RTC",
        "New user logon",
    };
    // The status is the index into the table, so the order of the texts matters. 0 to 7 are named,
    // 255 takes the record's own text, and 8 gives "UNKNOWN (8)".
    if (record.status < std::size(kTexts)) return kTexts[record.status];
    if (record.status == 255) return record.statusText;
    return "UNKNOWN (" + std::to_string(record.status) + ")";
}

std::string raAttributeText(uint8_t attributes) {
    // Bits 4, 5 and 7 have no name but still add their blank.
    static constexpr const char* kNames[8] = {"[Hidden]", "[WChat!]", "[NETMGR]", "[Quiet]",
                                              "",         "",         "[Ready]",  ""};
    std::string text;
    // Names come out from the lowest bit up, each with a blank behind it: 0x41 has bits 0 and 6
    // set and gives "[Hidden] [Ready] ".
    for (int bit = 0; bit < 8; ++bit) {
        if ((attributes >> bit) & 1) {
            text += kNames[bit];
            text += ' ';
        }
    }
    return text;
}

std::string raLogOnText(const platform::LocalDateTime& at) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", at.year);
    return uisupport::twoDigits(at.hour) + ":" + uisupport::twoDigits(at.minute) + ", " +
           uisupport::twoDigits(at.day) + "." + uisupport::twoDigits(at.month) + "." + year;
}

std::array<RaPageRow, kRaPageRows> raStatusPage(const RaLineState& state,
                                                const platform::LocalDateTime& shownAt) {
    // The values below are filled in by row number, so a row moved or inserted here must be moved
    // there too.
    std::array<RaPageRow, kRaPageRows> rows = {{{"User   :", {}},
                                                {"LogOn ~:", raLogOnText(shownAt)},
                                                {"Baud   :", {}},
                                                {"Called :", {}},
                                                {"Attrib :", {}},
                                                {"Status :", {}},
                                                {"UDoes  :", state.userDoes},
                                                {"O-Msg  :", {}}}};
    if (const std::optional<UserOnRecord>& r = state.userOn) {
        rows[0].value = r->name + " (" + r->alias + ") of " + r->city;
        rows[2].value = std::to_string(r->baud);
        rows[3].value = std::to_string(r->calls) + " times";
        rows[4].value = raAttributeText(r->attributes);
        rows[5].value = raStatusText(*r);
    }
    if (state.messagePending) rows[7].value = "[UNDELIVERED]";
    return rows;
}

}  // namespace linewatch
