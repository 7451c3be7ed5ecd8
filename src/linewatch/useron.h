#pragma once
// USERON.BBS, the BBS's user-online file: one 214-byte record per line, read and
// written field by field (strings with a length byte, numbers little-endian).

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/drivemap.h"

namespace linewatch {

inline constexpr size_t kUserOnRecordSize = 214;
inline constexpr const char* kUserOnName = "USERON.BBS";

struct UserOnRecord {
    std::string name;  // empty: nobody on the line
    std::string alias;
    uint8_t line = 0;
    uint16_t baud = 0;
    std::string city;
    uint8_t status = 0;  // 255: statusText is shown
    uint8_t attributes = 0;
    std::string statusText;
    uint16_t calls = 0;

    // Every byte not holding a field's value is zero; strings are cut to their
    // fields (35, 35, 25 and 10 characters).
    std::array<uint8_t, kUserOnRecordSize> encode() const;
    // Missing bytes of a short input count as zero; a length byte beyond its
    // field's capacity is clamped to the field.
    static UserOnRecord decode(std::span<const uint8_t> bytes);

    friend bool operator==(const UserOnRecord&, const UserOnRecord&) = default;
};

// The record of the sysop logged on as the fake node.
UserOnRecord fakeNodeUserOn(uint16_t fakeNode);

// Writes bytes as line's record of raDir + "USERON.BBS" (one open, one write, one
// close). The file is never created; a file ending before the record is extended.
// False when nothing could be written.
bool writeUserOnRecord(const std::string& raDir, int line, std::span<const uint8_t> bytes,
                       const platform::DriveMap* drives);

}  // namespace linewatch
