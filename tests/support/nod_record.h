#pragma once
// One 2395-byte record of McMail's node file MCMAIL.NOD: the texts we read at
// their offsets, each a length byte and its characters, zeros elsewhere.

#include <string>
#include <string_view>

struct NodRecordTexts {
    std::string addressKey{};  // "-1:2/3.0-" and the like
    std::string password{};
    std::string phone{};
    std::string flagsText{};
    std::string systemName{};
    std::string sysopName{};
};

inline void putNodText(std::string& record, size_t offset, std::string_view text) {
    record[offset] = static_cast<char>(text.size());
    record.replace(offset + 1, text.size(), text);
}

inline std::string nodRecord(const NodRecordTexts& t) {
    std::string r(2395, '\0');
    putNodText(r, 0, t.addressKey);
    putNodText(r, 256, t.password);
    putNodText(r, 267, t.phone);
    putNodText(r, 905, t.flagsText);
    putNodText(r, 946, t.systemName);
    putNodText(r, 1388, t.sysopName);
    return r;
}
