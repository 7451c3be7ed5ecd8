#include "linewatch/mcmailint.h"

#include <algorithm>
#include <optional>

#include "linewatch/sitepath.h"
#include "platform/file.h"
#include "platform/sitedir.h"
#include "platform/statmemo.h"

namespace linewatch {

namespace {
// Records of lines up to 999, the most the line watcher asks for.
constexpr size_t kMaxMcMailIntBytes = 999 * kMcMailIntRecordSize;
}  // namespace

std::array<uint8_t, 40> buildMcMailIntRecord(std::string_view text, bool bbsMarker) {
    std::array<uint8_t, 40> record{};
    size_t length = 0;
    if (bbsMarker) record[1 + length++] = static_cast<uint8_t>(kBbsMarker);
    for (size_t i = 0; i < text.size() && length < kMcMailIntTextMax; ++i)
        record[1 + length++] = static_cast<uint8_t>(text[i]);
    record[0] = static_cast<uint8_t>(length);
    return record;
}

std::string mcMailIntDisplayText(std::string_view record) {
    if (record.empty()) return {};
    const size_t length = std::min({static_cast<size_t>(static_cast<uint8_t>(record[0])),
                                    kMcMailIntTextMax, record.size() - 1});
    const std::string_view text = record.substr(1, length);
    if (!text.empty() && text.front() == kBbsMarker) return "[BBS] " + std::string(text.substr(1));
    return std::string(text);
}

void WriteMcMailInt(std::string_view text, bool bbsMarker, int line, const std::string& mcmailDir,
                    const platform::DriveMap* drives) {
    if (line <= 0) return;
    const std::array<uint8_t, 40> record = buildMcMailIntRecord(text, bbsMarker);
    platform::File file;
    // ReadWrite neither creates nor truncates: the mailer owns this file.
    if (!platform::openSiteFile(file, sitePath(mcmailDir, kMcMailIntName, drives),
                                platform::OpenMode::ReadWrite))
        return;
    if (file.seek(int64_t{line - 1} * kMcMailIntRecordSize))
        file.write(record.data(), static_cast<int64_t>(record.size()));
}

std::string ReadMcMailInt(int line, const std::string& mcmailDir,
                          const platform::DriveMap* drives) {
    if (line <= 0) return {};
    // Every line's window asks at every tick: the file is read once a tick.
    const std::optional<std::string> bytes = platform::readSmallSiteFile(
        sitePath(mcmailDir, kMcMailIntName, drives), kMaxMcMailIntBytes);
    const size_t at = static_cast<size_t>(line - 1) * kMcMailIntRecordSize;
    // A record cut off by the end of the file counts as missing.
    if (!bytes || bytes->size() < at + kMcMailIntRecordSize) return {};
    return mcMailIntDisplayText(std::string_view(*bytes).substr(at, kMcMailIntRecordSize));
}

}  // namespace linewatch
