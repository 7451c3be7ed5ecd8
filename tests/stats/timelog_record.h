/*
 * Builds the bytes of one record, by default with a length byte that matches the date.
 */
#pragma once
// A TIMELOG.BBS record: start date field and busy minutes per hour.

#include <cstdint>
#include <map>
#include <string>

#include "stats/timelog.h"

inline std::string timeLogRecord(const std::string& date, const std::map<int, uint16_t>& minutes,
                                 int lengthByte = -1) {
    std::string record(stats::kTimeLogRecordSize, '\0');
    record[0] = static_cast<char>(lengthByte >= 0 ? lengthByte : static_cast<int>(date.size()));
    // Cut to 8 characters, so a long date cannot run into the minutes at offset 9.
    record.replace(1, std::min<size_t>(date.size(), 8), date.substr(0, 8));
    for (const auto& [hour, value] : minutes) {
        // Low byte first: 300 is stored as 0x2C, 0x01.
        record[9 + hour * 2] = static_cast<char>(value & 0xFF);
        record[10 + hour * 2] = static_cast<char>(value >> 8);
    }
    return record;
}
