/*
 * Reads one record of fixed size from the start of a binary file and takes a directory name out of
 * it. readConfigRa gathers the bytes and sets the status, raSemDirFromRecord decodes them.
 */
#include "config/configra.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "config/textutil.h"
#include "fileio/untypedfile.h"

namespace config {

std::optional<std::string> raSemDirFromRecord(std::string_view bytes) {
    if (bytes.size() < kConfigRaRecordSize) return std::nullopt;
    // The length byte goes through uint8_t because a plain char may be signed, and 200 would turn
    // into a huge size. The text follows it and is cut at the end of the record.
    const size_t length = static_cast<uint8_t>(bytes[kRaSemDirOffset]);
    const size_t start = kRaSemDirOffset + 1;
    return std::string(bytes.substr(start, std::min(length, kConfigRaRecordSize - start)));
}

ConfigRa readConfigRa(const std::string& raDir, const platform::DriveMap& drives) {
    ConfigRa result;
    const auto failed = [&result](int error) {
        result.status = error == ENOENT ? ConfigRaStatus::missing : ConfigRaStatus::unreadable;
        result.error = error;
        return result;
    };
    uisupport::UntypedFile file;
    if (!uisupport::FileOpenRead(file, drives.apply(raDir + kConfigRaName)))
        return failed(file.ioResult());
    std::vector<char> record(kConfigRaRecordSize);
    size_t have = 0;
    // A read may deliver less than asked for, so it is repeated until the record is full or the
    // file ends.
    while (have < record.size()) {
        const int64_t n =
            file.read(record.data() + have, static_cast<int64_t>(record.size() - have));
        if (n < 0) return failed(file.ioResult());
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    file.close();
    // Only the bytes really read are passed on, so a short file gives tooShort instead of a name
    // made of the buffer's zeros.
    const auto semDir = raSemDirFromRecord(std::string_view(record.data(), have));
    if (!semDir) {
        result.status = ConfigRaStatus::tooShort;
        return result;
    }
    result.status = ConfigRaStatus::ok;
    result.raSemDir = withSeparator(semDir->empty() ? raDir : *semDir);
    return result;
}

}  // namespace config
