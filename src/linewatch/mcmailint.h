#pragma once
// MCMAIL.INT, the mailer's interface file: one 40-byte record per line holding a
// short text of what the line does beside the mailer (a leading 0x03 marks a BBS
// activity). We read any line's record and write the fake node's.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drivemap.h"

namespace linewatch {

inline constexpr int64_t kMcMailIntRecordSize = 40;
inline constexpr size_t kMcMailIntTextMax = 39;
inline constexpr char kBbsMarker = '\x03';
inline constexpr const char* kMcMailIntName = "MCMAIL.INT";

// Length byte, up to 39 characters (the marker counts as one), zeros after them.
std::array<uint8_t, 40> buildMcMailIntRecord(std::string_view text, bool bbsMarker);
// The text a record shows: "[BBS] " in place of the marker. A length byte above 39
// still takes only the record's 39 character bytes; a short record shows nothing.
std::string mcMailIntDisplayText(std::string_view record);

// Writes line's record into mcmailDir + "MCMAIL.INT"; line 0 writes nothing. The file
// is never created; a file ending before the record is extended (the gap reads as
// zeros). Every failure is silent.
void WriteMcMailInt(std::string_view text, bool bbsMarker, int line, const std::string& mcmailDir,
                    const platform::DriveMap* drives);
// The display text of line's record; empty when there is no file or no such record.
std::string ReadMcMailInt(int line, const std::string& mcmailDir, const platform::DriveMap* drives);

}  // namespace linewatch
