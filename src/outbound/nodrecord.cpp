#include "outbound/nodrecord.h"

#include <algorithm>

#include "config/nodestatussync.h"
#include "outbound/address.h"
#include "platform/file.h"
#include "platform/sitedir.h"

namespace outbound {

namespace {

// Offset and size of each text's area (its length byte included). The phone,
// system and sysop areas reach to the next field; a length byte cannot pass them.
struct Area {
    size_t offset;
    size_t size;
};
constexpr Area kAddressKey{0, 256};
constexpr Area kPassword{256, 11};
constexpr Area kPhone{267, 905 - 267};
constexpr Area kFlagsText{905, 41};
constexpr Area kSystemName{946, 1388 - 946};
constexpr Area kSysopName{1388, kNodRecordSize - 1388};

// Records read from the file at a time: whole records only, so every block is
// searched the same way as a file's bytes are.
constexpr size_t kRecordsPerRead = 64;

std::string keyOf(const NodeAddress& a) {
    return "-" + AddressText(a) + "-";
}

// The text of an area of a record: its length byte, cut at the area, then the bytes.
std::string_view areaText(std::string_view record, size_t offset, size_t area) {
    const size_t length = std::min<size_t>(static_cast<uint8_t>(record[offset]), area - 1);
    return record.substr(offset + 1, length);
}

void copyUnlessEmpty(std::string& to, const std::string& text, size_t width) {
    if (!text.empty()) to = text.substr(0, width);
}

}  // namespace

TNodRecord::TNodRecord(std::string_view bytes) : bytes_(bytes.substr(0, kNodRecordSize)) {
    bytes_.resize(kNodRecordSize, '\0');
}

std::string TNodRecord::text(size_t offset, size_t area) const {
    return std::string(areaText(bytes_, offset, area));
}

std::string TNodRecord::AddressKey() const {
    return text(kAddressKey.offset, kAddressKey.size);
}
std::string TNodRecord::password() const {
    return text(kPassword.offset, kPassword.size);
}
std::string TNodRecord::phone() const {
    return text(kPhone.offset, kPhone.size);
}
std::string TNodRecord::flagsText() const {
    return text(kFlagsText.offset, kFlagsText.size);
}
std::string TNodRecord::systemName() const {
    return text(kSystemName.offset, kSystemName.size);
}
std::string TNodRecord::sysopName() const {
    return text(kSysopName.offset, kSysopName.size);
}

std::optional<TNodRecord> findNodRecordIn(std::string_view fileBytes, const NodeAddress& a) {
    const std::string key = keyOf(a);
    for (size_t at = 0; fileBytes.size() - at >= kNodRecordSize; at += kNodRecordSize) {
        const std::string_view record = fileBytes.substr(at, kNodRecordSize);
        if (areaText(record, kAddressKey.offset, kAddressKey.size).find(key) !=
            std::string_view::npos)
            return TNodRecord(record);
    }
    return std::nullopt;
}

std::optional<TNodRecord> FindNodRecord(const std::string& tmpDir, const platform::DriveMap& drives,
                                        const NodeAddress& a) {
    platform::File file;
    if (!platform::openSiteFile(file, drives.apply(tmpDir) + config::kNodeStatusName,
                                platform::OpenMode::Read))
        return std::nullopt;
    std::string block(kRecordsPerRead * kNodRecordSize, '\0');
    for (;;) {
        const int64_t got = file.read(block.data(), static_cast<int64_t>(block.size()));
        if (got <= 0) return std::nullopt;
        const std::string_view read(block.data(), static_cast<size_t>(got));
        if (auto record = findNodRecordIn(read, a)) return record;
        // A short block is the end of the file; its incomplete last record is absent.
        if (read.size() < block.size()) return std::nullopt;
    }
}

std::string NodPassword(const std::string& tmpDir, const platform::DriveMap& drives,
                        const NodeAddress& a) {
    const std::optional<TNodRecord> record = FindNodRecord(tmpDir, drives, a);
    return record ? record->password() : std::string();
}

void ApplyNodRecord(const NodeAddress& a, nodelist::TNodeInfoRec& info, const TNodRecord& record) {
    info.zone = static_cast<int16_t>(a.Zone);
    info.net = static_cast<int16_t>(a.Net);
    info.node = static_cast<int16_t>(a.Node);
    info.point = static_cast<int16_t>(a.Point);
    copyUnlessEmpty(info.password, record.password(), nodelist::kPasswordWidth);
    copyUnlessEmpty(info.phone, record.phone(), nodelist::kInfoTextWidth);
    copyUnlessEmpty(info.systemName, record.systemName(), nodelist::kInfoTextWidth);
    copyUnlessEmpty(info.sysopName, record.sysopName(), nodelist::kInfoTextWidth);
}

}  // namespace outbound
