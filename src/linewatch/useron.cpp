/*
 * Converts between a USERON.BBS record and its fields, and writes a record into the file. encode
 * and decode share one table of offsets and must treat the same fields in the same way, or a
 * record would not survive the round trip. Decoding goes through Reader, which tolerates short
 * input; writing takes finished bytes and only finds their place.
 */
#include "linewatch/useron.h"

#include <algorithm>

#include "linewatch/sitepath.h"
#include "platform/file.h"
#include "platform/sitedir.h"

namespace linewatch {

namespace {

// Field offsets and string capacities (characters, without the length byte).
constexpr size_t kName = 0, kNameMax = 35;
// A string field takes its capacity plus a length byte, so the alias starts at 0 + 1 + 35 = 36 and
// ends before 72.
constexpr size_t kAlias = 36, kAliasMax = 35;
constexpr size_t kLine = 72;
constexpr size_t kBaud = 73;
constexpr size_t kCity = 75, kCityMax = 25;
constexpr size_t kStatus = 101;
constexpr size_t kAttributes = 102;
constexpr size_t kStatusText = 103, kStatusTextMax = 10;
// The last word fills bytes 212 and 213 and so completes the 214 bytes.
constexpr size_t kCalls = 212;

using Record = std::array<uint8_t, kUserOnRecordSize>;

// Bytes behind a short string are not touched, so the record must be zeroed beforehand, as encode
// does.
void putString(Record& r, size_t offset, size_t max, const std::string& s) {
    const size_t length = std::min(s.size(), max);
    r[offset] = static_cast<uint8_t>(length);
    std::copy_n(s.begin(), length, r.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

void putWord(Record& r, size_t offset, uint16_t value) {
    // Low byte first: 19200 is 0x4B00 and is stored as 00 4B.
    r[offset] = static_cast<uint8_t>(value & 0xFF);
    r[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Reads through a span that may end early: bytes beyond it are zero.
struct Reader {
    std::span<const uint8_t> bytes;

    uint8_t byte(size_t offset) const { return offset < bytes.size() ? bytes[offset] : 0; }
    uint16_t word(size_t offset) const {
        return static_cast<uint16_t>(byte(offset) | (byte(offset + 1) << 8));
    }
    std::string string(size_t offset, size_t max) const {
        // A length byte of 200 in the city field gives 25 characters, so the status byte behind it
        // is never taken for text. If the input ends inside the string, the length stays and the
        // rest is NULs.
        const size_t length = std::min<size_t>(byte(offset), max);
        std::string s(length, '\0');
        for (size_t i = 0; i < length; ++i)
            s[i] = static_cast<char>(byte(offset + 1 + i));
        return s;
    }
};

}  // namespace

std::array<uint8_t, kUserOnRecordSize> UserOnRecord::encode() const {
    Record r{};
    putString(r, kName, kNameMax, name);
    putString(r, kAlias, kAliasMax, alias);
    r[kLine] = line;
    putWord(r, kBaud, baud);
    putString(r, kCity, kCityMax, city);
    r[kStatus] = status;
    r[kAttributes] = attributes;
    putString(r, kStatusText, kStatusTextMax, statusText);
    putWord(r, kCalls, calls);
    return r;
}

UserOnRecord UserOnRecord::decode(std::span<const uint8_t> bytes) {
    const Reader in{bytes};
    UserOnRecord r;
    r.name = in.string(kName, kNameMax);
    r.alias = in.string(kAlias, kAliasMax);
    r.line = in.byte(kLine);
    r.baud = in.word(kBaud);
    r.city = in.string(kCity, kCityMax);
    r.status = in.byte(kStatus);
    r.attributes = in.byte(kAttributes);
    r.statusText = in.string(kStatusText, kStatusTextMax);
    r.calls = in.word(kCalls);
    return r;
}

UserOnRecord fakeNodeUserOn(uint16_t fakeNode) {
    UserOnRecord r;
    r.name = "Sysop";
    r.alias = "Sysop";
    // The field is one byte, so only the low byte of the node is kept: 300 becomes 44.
    r.line = static_cast<uint8_t>(fakeNode & 0xFF);
    r.city = "Home";
    // This status makes raStatusText show statusText, whose 10 characters just fill their field.
    r.status = 255;
    r.statusText = "[LOGLENS\xFD]";
    return r;
}

bool writeUserOnRecord(const std::string& raDir, int line, std::span<const uint8_t> bytes,
                       const platform::DriveMap* drives) {
    if (line <= 0) return false;
    platform::File file;
    // ReadWrite never creates: a site without USERON.BBS keeps having none.
    if (!platform::openSiteFile(file, sitePath(raDir, kUserOnName, drives),
                                platform::OpenMode::ReadWrite))
        return false;
    if (!file.seek(int64_t{line - 1} * static_cast<int64_t>(kUserOnRecordSize))) return false;
    // The length is the caller's: more than 214 bytes would run into the next line's record.
    return file.write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace linewatch
