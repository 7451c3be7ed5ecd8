#pragma once
// The BBS caller's side of a line as its files tell it: the busy flag RABUSY.n,
// the line's USERON.BBS record, the activity text USERDOES.n and a waiting online
// message NODEn.RA; and the texts of the caller's status page.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "linewatch/linesite.h"
#include "linewatch/useron.h"
#include "platform/clock.h"

namespace linewatch {

inline constexpr size_t kUserDoesMax = 80;

struct RaLineState {
    // The BBS is busy on the line: the busy flag and USERON.BBS both exist.
    bool active = false;
    // The line's record; a cleared one when nobody is named in it. None when the
    // record could not be read whole (file too short, read failed): the page then
    // shows blank fields rather than partial ones.
    std::optional<UserOnRecord> userOn = UserOnRecord{};
    std::string userDoes;  // at most kUserDoesMax characters
    bool messagePending = false;

    friend bool operator==(const RaLineState&, const RaLineState&) = default;
};

// Reads the line's files; inactive for a line below 1. Files are tested by
// existence (a regular file of that name, whatever its permissions) and read in
// one short open-read-close each; nothing is reported.
RaLineState loadRaLineState(const LineSite& site, int line);

// Where line's record starts in USERON.BBS.
int64_t userOnRecordOffset(int line);
// The record from the bytes read at its offset: none when fewer than a whole
// record came, a cleared record when its user name is empty.
std::optional<UserOnRecord> userOnOfLine(std::span<const uint8_t> bytes);
// The activity text from the first line of USERDOES.n.
std::string userDoesText(std::string_view firstLine);

// The texts of the status page.
std::string raStatusText(const UserOnRecord& record);
std::string raAttributeText(uint8_t attributes);
// "09:05, 03.11.1997"
std::string raLogOnText(const platform::LocalDateTime& at);

inline constexpr size_t kRaPageRows = 8;
struct RaPageRow {
    const char* label;
    std::string value;
};
// The eight rows of the page, labels as the BBS's sysops know them.
std::array<RaPageRow, kRaPageRows> raStatusPage(const RaLineState& state,
                                                const platform::LocalDateTime& shownAt);

}  // namespace linewatch
