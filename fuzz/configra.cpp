// CONFIG.RA: the semaphore directory from the record's bytes, and from the file.

#include <string>

#include "config/configra.h"
#include "fuzz/fuzz_input.h"
#include "platform/drivemap.h"

// Feeds the same bytes to the record parser and, through a scratch file, to the file reader, and
// requires both to agree on whether a whole record is there. Input longer than a record counts as
// whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> semDir = config::raSemDirFromRecord(bytes);
    fuzz::check(semDir.has_value() == (size >= config::kConfigRaRecordSize),
                "a directory exactly when a whole record is there");
    // The 1 is the length byte before the text, which also limits the text to 255 bytes.
    if (semDir)
        fuzz::check(semDir->size() <= 255 &&
                        config::kRaSemDirOffset + 1 + semDir->size() <= config::kConfigRaRecordSize,
                    "the directory lies within its record");

    const std::string& dir = fuzz::scratch().path();
    // Must come before readConfigRa(), which looks in this directory.
    fuzz::scratch().write(config::kConfigRaName, bytes);
    const config::ConfigRa ra = config::readConfigRa(dir, platform::DriveMap{});
    fuzz::check(
        ra.status == (semDir ? config::ConfigRaStatus::ok : config::ConfigRaStatus::tooShort),
        "the file reads as its bytes do");
    if (semDir) fuzz::check(!ra.raSemDir.empty(), "an empty directory falls back to the BBS's");
    return 0;
}
